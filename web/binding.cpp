// The animation for the page: the core's Animation behind a few plain exported functions, which the
// page calls straight on the module's exports (no binding library to register at start, and less
// glue to read). The view keeps what the animation tells it: a copy of each presented frame as RGBA
// bytes, converting only what changed, the parts of it that changed since the page last put it on
// its canvas, the controls' state, the error and the scene's description. Each call returns which
// of these it changed, as bits; the page then reads them as 32-bit words in the module's memory, one
// crossing per command.
//
// A text coming in is written as UTF-8 where textBuffer says, before the call that reads it; one
// going out is a word pair, its address and its length in bytes.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "animation.h"
#include "bmpreader.h"
#include "pageframe.h"
#include "scenedescription.h"
#include "windowdefinition.h"
#include "duckbytes.h"
#include "lessonprotocol.h"

namespace {

using doppler::Animation;

using namespace lessonprotocol;

std::int32_t address(const void* data)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(data));
}

std::int32_t length(std::string_view text)
{
    return static_cast<std::int32_t>(text.size());
}

// A list's items, flat as the words of their fields in the order its entry in Lists names them.
class ListWords {
public:
    void clear() { items.clear(); }
    void number(std::int32_t value) { items.push_back(value); }
    // The text must stay where it is until the list is made again.
    void text(std::string_view value)
    {
        items.push_back(address(value.data()));
        items.push_back(length(value));
    }
    void none()
    {
        items.push_back(0);
        items.push_back(-1);
    }
    std::int32_t at() const { return address(items.data()); }

private:
    std::vector<std::int32_t> items;
};

// What the animation tells the page: frames are copied when presented, since the next step draws
// into the same bitmap; the rest is kept as told.
class PageView final : public doppler::AnimationView {
public:
    void present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed) override
    {
        told |= FramePresented;
        frame.present(bitmap, changed);
    }

    void sceneChanged(const doppler::SimulationState& state) override { scene = state; }

    void controlsChanged(const doppler::ControlsState& state) override
    {
        controls = state;
        told |= ControlsChanged;
    }

    void showError(const doppler::RejectedOptions& rejected) override
    {
        error = rejected;
        told |= ErrorShown;
    }

    // The words brought up to date with what the last call told, and what it told; the scene
    // described again unless it was a tick (a running animation tells assistive technology nothing).
    std::int32_t finish(bool describe)
    {
        if ((told & FramePresented) != 0) {
            const std::span<const std::int32_t> parts = frame.takeParts();
            words[FrameAt] = address(frame.pixels());
            words[FrameWidth] = frame.width();
            words[FrameHeight] = frame.height();
            words[PartsAt] = address(parts.data());
            words[PartCount] = static_cast<std::int32_t>(parts.size());
        }
        if ((told & ControlsChanged) != 0) {
            std::int32_t enabled = 0;
            for (std::size_t i = 0; i < controls.enabled.size(); ++i)
                enabled |= controls.enabled[i] ? std::int32_t{1} << i : 0;
            words[EnabledCommands] = enabled;
            words[Running] = controls.running ? 1 : 0;
            words[IntervalMs] = static_cast<std::int32_t>(controls.timerIntervalMs);
            toolBarWords.clear();
            for (const doppler::Command command : controls.toolBarCommands)
                toolBarWords.number(static_cast<std::int32_t>(doppler::indexOf(command)));
            setList(ToolBarCommandsAt, toolBarWords, controls.toolBarCommands.size());
            panelWords.clear();
            for (const std::string& text : controls.panelTexts)
                panelWords.text(text);
            setList(PanelsAt, panelWords, controls.panelTexts.size());
            dialogWords.clear();
            for (const doppler::ControlValue& value : controls.dialogValues) {
                dialogWords.text(value.control->objectName);
                dialogWords.number(value.position);
                dialogWords.text(value.text);
                if (value.description)
                    dialogWords.text(*value.description);
                else
                    dialogWords.none();
            }
            setList(DialogValuesAt, dialogWords, controls.dialogValues.size());
        }
        if ((told & ErrorShown) != 0) {
            setText(ErrorBeforeAt, error.before);
            if (error.quotedText) {
                setText(ErrorShownAt, error.shownText);
            } else {
                words[ErrorShownAt] = 0;
                words[ErrorShownLength] = -1;
            }
            setText(ErrorAfterAt, error.after);
        }
        if (describe) {
            description = doppler::describeScene(scene, clientWidth, separator);
            setText(DescriptionAt, description);
        }
        const std::int32_t result = told;
        told = 0;
        return result;
    }

    std::array<std::int32_t, WordCount> words{};
    std::int32_t clientWidth = 0; // as the page last sized the lesson, for the description
    std::string separator = ".";

private:
    void setText(Word at, const std::string& text)
    {
        words[at] = address(text.data());
        words[at + 1] = length(text);
    }

    void setList(Word at, const ListWords& list, std::size_t count)
    {
        words[at] = list.at();
        words[at + 1] = static_cast<std::int32_t>(count);
    }

    std::int32_t told = 0;
    PageFrame frame;
    doppler::SimulationState scene{0, 0};
    doppler::ControlsState controls;
    // The lists, over the texts in controls.
    ListWords toolBarWords;
    ListWords panelWords;
    ListWords dialogWords;
    doppler::RejectedOptions error;
    std::string description;
};

// Grapheme cluster boundaries as the browser finds them (Intl.Segmenter); -1 where it has none.
// The text is read as UTF-16 where it lies, the offsets written to out, room for length + 1.
EM_JS(int, browserGraphemeBoundaries, (const char16_t* text, int length, int* out), {
    if (typeof Intl === "undefined" || !Intl.Segmenter)
        return -1;
    const string = new TextDecoder("utf-16le").decode(HEAPU8.subarray(text, text + 2 * length));
    let count = 0;
    for (const piece of new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(string))
        HEAP32[(out >> 2) + count++] = piece.index;
    HEAP32[(out >> 2) + count++] = length;
    return count;
});

class BrowserGraphemes final : public doppler::TextBoundaries {
public:
    std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) const override
    {
        std::vector<int> found(text.size() + 1);
        const int count = browserGraphemeBoundaries(text.data(), static_cast<int>(text.size()), found.data());
        if (count < 0)
            return doppler::codePointBoundaries().graphemeBoundaries(text);
        return std::vector<std::size_t>(found.begin(), found.begin() + count);
    }
};

class Lesson {
public:
    Lesson(std::int32_t width, std::int32_t height)
        : animation(width, height, doppler::readBmp(bitmap1Bytes, sizeof bitmap1Bytes),
                    doppler::readBmp(bitmap2Bytes, sizeof bitmap2Bytes), view, ".", graphemes)
    {
    }

    BrowserGraphemes graphemes;

    PageView view; // before the animation, which tells it its first frame as it is made
    Animation animation;
};

// The page's one lesson (a restart loads the page again).
std::unique_ptr<Lesson> lesson;
// The text last coming in.
std::string textIn;

} // namespace

extern "C" {

// Room for a text coming in of this many UTF-8 bytes; the page writes it there before the call
// that reads it.
EMSCRIPTEN_KEEPALIVE char* textBuffer(std::int32_t size)
{
    textIn.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return textIn.data();
}

// The lesson made at that size in device pixels, its first frame presented: the address of the
// words the page reads.
EMSCRIPTEN_KEEPALIVE const std::int32_t* lessonCreate(std::int32_t width, std::int32_t height)
{
    lesson.reset();
    auto made = std::make_unique<Lesson>(width, height);
    made->view.clientWidth = width;
    made->view.finish(false);
    lesson = std::move(made);
    return lesson->view.words.data();
}

// One of the actions, with its number where it takes one; what it told, as Told bits.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonRun(std::int32_t action, std::int32_t value)
{
    Animation& animation = lesson->animation;
    bool answer = false;
    switch (static_cast<Action>(action)) {
    case Action::RunCommand:
        answer = value >= 0 && static_cast<std::size_t>(value) < doppler::CommandCount
            && animation.run(static_cast<doppler::Command>(value));
        break;
    case Action::Tick: animation.tick(); break;
    case Action::AcceptOptions: animation.acceptOptions(); break;
    case Action::CancelOptions: animation.cancelOptions(); break;
    case Action::DismissError: animation.dismissError(); break;
    case Action::MoveSlider: animation.moveSlider(value); break;
    case Action::StepFrameRate: animation.stepFrameRate(value); break;
    case Action::TypeFrameRate: animation.typeFrameRate(textIn); break;
    case Action::SetDecimalSeparator:
        lesson->view.separator = textIn;
        animation.setDecimalSeparator(textIn);
        break;
    }
    const bool ticking = static_cast<Action>(action) == Action::Tick;
    return lesson->view.finish(!ticking) | (answer ? Answered : 0);
}

// The client area took a new size in device pixels; what it told, as Told bits.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonResize(std::int32_t width, std::int32_t height)
{
    lesson->view.clientWidth = width;
    lesson->animation.resize(width, height);
    return lesson->view.finish(true);
}

} // extern "C"
