// What the page's scripts and the lesson's module say to each other through the module's exports:
// the actions the page asks for, what each call told (the bits of its result), and where each value
// lies among the words the page reads. Each is listed once, here: the page's maker writes the same
// names and numbers into the page's scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lessonprotocol {

#define DOPPLER_LESSON_ACTIONS(X)                                                                          \
    X(RunCommand) /* the doppler::Command numbered by the value */                                         \
    X(Tick)                                                                                                \
    X(AcceptOptions)                                                                                       \
    X(CancelOptions)                                                                                       \
    X(DismissError)                                                                                        \
    X(MoveSlider)          /* to the value */                                                              \
    X(StepFrameRate)       /* by the value */                                                              \
    X(TypeFrameRate)       /* the text coming in */                                                        \
    X(SetDecimalSeparator) /* the text coming in */

// Texts are two words: the address of their UTF-8 bytes, then their length (-1 for none).
#define DOPPLER_LESSON_WORDS(X)                                                                            \
    X(FrameAt) /* the last presented frame's RGBA bytes, FrameWidth × FrameHeight of them */               \
    X(FrameWidth)                                                                                          \
    X(FrameHeight)                                                                                         \
    X(PartsAt) /* the parts to put on the canvas, flat as left, top, right, bottom: PartCount numbers */   \
    X(PartCount)                                                                                           \
    X(EnabledCommands) /* bit i for doppler::Command i */                                                  \
    X(Running)                                                                                             \
    X(IntervalMs)                                                                                          \
    X(PanelsAt) /* each status panel's text as a word pair, in the definition's order: PanelCount pairs */ \
    X(PanelCount)                                                                                          \
    X(SliderPosition)                                                                                      \
    X(SliderRatioAt)                                                                                       \
    X(SliderRatioLength)                                                                                   \
    X(SliderDescriptionAt)                                                                                 \
    X(SliderDescriptionLength)                                                                             \
    X(DialogFrameRateAt)                                                                                   \
    X(DialogFrameRateLength)                                                                               \
    X(ErrorBeforeAt)                                                                                       \
    X(ErrorBeforeLength)                                                                                   \
    X(ErrorShownAt) /* the typed text as the message shows it; no text when the message quotes none */    \
    X(ErrorShownLength)                                                                                    \
    X(ErrorAfterAt)                                                                                        \
    X(ErrorAfterLength)                                                                                    \
    X(DescriptionAt)                                                                                       \
    X(DescriptionLength)                                                                                   \
    X(StepPosition) /* the up-down's value: where its next step starts from */

#define DOPPLER_LESSON_ENUMERATOR(name) name,
#define DOPPLER_LESSON_NAME(name) #name,

enum class Action : std::int32_t { DOPPLER_LESSON_ACTIONS(DOPPLER_LESSON_ENUMERATOR) };
inline constexpr std::string_view ActionNames[] = {DOPPLER_LESSON_ACTIONS(DOPPLER_LESSON_NAME)};

enum Word : std::size_t { DOPPLER_LESSON_WORDS(DOPPLER_LESSON_ENUMERATOR) WordCount };
inline constexpr std::string_view WordNames[] = {DOPPLER_LESSON_WORDS(DOPPLER_LESSON_NAME)};

#undef DOPPLER_LESSON_NAME
#undef DOPPLER_LESSON_ENUMERATOR

// What a call changed, as the bits of its result.
enum Told : std::int32_t {
    FramePresented = 1, // a frame to put on the canvas: its parts are at PartsAt
    ControlsChanged = 2,
    ErrorShown = 4,
    Answered = 8, // the command's answer was yes: the dialog opened, the program ends
};
struct NamedBit {
    std::string_view name;
    Told bit;
};
inline constexpr NamedBit ToldNames[] = {{"FramePresented", FramePresented}, {"ControlsChanged", ControlsChanged},
                                         {"ErrorShown", ErrorShown}, {"Answered", Answered}};

} // namespace lessonprotocol
