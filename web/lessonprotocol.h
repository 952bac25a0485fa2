// What the page's scripts and the lesson's module say to each other through the module's exports:
// the actions the page asks for, what each call told (the bits of its result), and where each value
// lies among the words the page reads. Each is listed once, here: the page's maker writes the same
// names and numbers into the page's scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// Texts are two words: the address of their UTF-8 bytes, then their length (-1 for none). A list is
// two words too: the address of its items, then their count; each item is the words of the fields
// its entry in Lists names.
#define DOPPLER_LESSON_WORDS(X)                                                                            \
    X(FrameAt) /* the last presented frame's RGBA bytes, FrameWidth × FrameHeight of them */               \
    X(FrameWidth)                                                                                          \
    X(FrameHeight)                                                                                         \
    X(PartsAt) /* the parts to put on the canvas, flat as left, top, right, bottom: PartCount numbers */   \
    X(PartCount)                                                                                           \
    X(EnabledCommands) /* bit i for doppler::Command i */                                                  \
    X(Running)                                                                                             \
    X(IntervalMs)                                                                                          \
    X(ToolBarCommandsAt) /* a list: the command each toolbar place shows, in the definition's order */   \
    X(ToolBarCommandCount)                                                                                 \
    X(PanelsAt) /* a list: each status panel's text, in the definition's order */                          \
    X(PanelCount)                                                                                          \
    X(DialogValuesAt) /* a list: what each of the dialog's controls that shows a value shows */           \
    X(DialogValueCount)                                                                                    \
    X(ErrorBeforeAt)                                                                                       \
    X(ErrorBeforeLength)                                                                                   \
    X(ErrorShownAt) /* the typed text as the message shows it; no text when the message quotes none */    \
    X(ErrorShownLength)                                                                                    \
    X(ErrorAfterAt)                                                                                        \
    X(ErrorAfterLength)                                                                                    \
    X(DescriptionAt)                                                                                       \
    X(DescriptionLength)

#define DOPPLER_LESSON_ENUMERATOR(name) name,
#define DOPPLER_LESSON_NAME(name) #name,

enum class Action : std::int32_t { DOPPLER_LESSON_ACTIONS(DOPPLER_LESSON_ENUMERATOR) };
inline constexpr std::string_view ActionNames[] = {DOPPLER_LESSON_ACTIONS(DOPPLER_LESSON_NAME)};

enum Word : std::size_t { DOPPLER_LESSON_WORDS(DOPPLER_LESSON_ENUMERATOR) WordCount };
inline constexpr std::string_view WordNames[] = {DOPPLER_LESSON_WORDS(DOPPLER_LESSON_NAME)};

#undef DOPPLER_LESSON_NAME
#undef DOPPLER_LESSON_ENUMERATOR

// A list item's fields, in the order of their words: a number takes one, a text two.
enum class FieldKind { Number, Text };
struct Field {
    std::string_view name;
    FieldKind kind;
};
inline constexpr Field ToolBarCommandFields[] = {{"command", FieldKind::Number}};
inline constexpr Field PanelFields[] = {{"text", FieldKind::Text}};
// Keyed by the control's object name; a description of none leaves the control's own.
inline constexpr Field DialogValueFields[] = {
    {"name", FieldKind::Text}, {"position", FieldKind::Number}, {"text", FieldKind::Text}, {"description", FieldKind::Text}};
struct List {
    Word at;
    std::span<const Field> fields;
};
inline constexpr List Lists[] = {
    {ToolBarCommandsAt, ToolBarCommandFields}, {PanelsAt, PanelFields}, {DialogValuesAt, DialogValueFields}};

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
