// The animation for the page: the core's Animation behind plain exported functions, which the page
// calls straight on the module's exports (no binding library to register at start, and less glue
// to read). The view keeps a copy of each presented frame as RGBA bytes, converting only what
// changed, and the parts of it that changed since the page last put it on its canvas.
//
// Texts cross as UTF-8 in the module's memory: one coming in is written where textBuffer says, one
// going out is left in the text that textData and textLength point at until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animation.h"
#include "bmpreader.h"
#include "scenedescription.h"
#include "windowdefinition.h"
#include "duckbytes.h"

namespace {

using doppler::Animation;
using doppler::Command;

// What the animation tells the page: frames are copied when presented, since the next step draws
// into the same bitmap; the counters tell the page what to read again.
class PageView final : public doppler::AnimationView {
public:
    void watch(Animation& shown) { animation = &shown; }

    void present() override
    {
        const doppler::RasterSurface& bitmap = animation->bitmap();
        const auto changed = animation->changes().takeChanged();
        ++presented;
        if (changed && bitmap.width() == width && bitmap.height() == height) {
            for (const doppler::Rect& part : *changed)
                convert(bitmap, part);
            return;
        }
        width = bitmap.width();
        height = bitmap.height();
        // Left as it comes, not zeroed: the conversion writes every pixel of it next, and each pass
        // over a new frame's pages costs as much as the conversion at the start.
        rgba.reset();
        rgba.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
        if (!rgba) {
            // No room for the copy: the page shows white until a later frame fits.
            width = 0;
            height = 0;
            return;
        }
        convert(bitmap, doppler::Rect{0, 0, width, height});
    }

    void controlsChanged() override { ++controlChanges; }

    // The parts to put on the canvas, flat as left, top, right, bottom, into flatParts, and
    // forgotten; empty when nothing changed, [0, 0, width, height] when all of it may have.
    void takeDirtyParts()
    {
        flatParts.clear();
        if (dirtyAll)
            dirty.assign(1, doppler::Rect{0, 0, width, height});
        for (const doppler::Rect& part : dirty) {
            for (const std::int32_t value : {part.left, part.top, part.right, part.bottom})
                flatParts.push_back(value);
        }
        dirty.clear();
        dirtyAll = false;
    }

    Animation* animation = nullptr;
    std::unique_ptr<std::uint32_t[]> rgba; // width × height, as ImageData holds them: R, G, B, A bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t presented = 0;
    std::uint32_t controlChanges = 0;
    std::vector<std::int32_t> flatParts = [] {
        std::vector<std::int32_t> parts;
        parts.reserve(4 * MaxDirtyParts);
        return parts;
    }();

private:
    // 0xAARRGGBB to the bytes R, G, B, A (little-endian 0xAABBGGRR), shown as opaque as the
    // desktop shows its RGB32 image. Two pixels at a time where they are 8-byte aligned: the first
    // frame runs in the browser's baseline code, where the loop's steps cost more than its work, and
    // the masks keep each pixel's bytes within its own half.
    void convert(const doppler::RasterSurface& bitmap, const doppler::Rect& part)
    {
        const std::uint32_t* pixels = bitmap.pixels();
        const auto one = [&](std::size_t i) {
            const std::uint32_t pixel = pixels[i];
            rgba[i] = 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
        };
        for (std::int32_t y = part.top; y < part.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            std::size_t i = row + static_cast<std::size_t>(part.left);
            const std::size_t end = row + static_cast<std::size_t>(part.right);
            if (i % 2 != 0 && i < end)
                one(i++);
            for (; i + 1 < end; i += 2) {
                std::uint64_t pair;
                std::memcpy(&pair, pixels + i, sizeof pair);
                pair = 0xFF000000FF000000u | (pair & 0x0000FF000000FF00u) | ((pair >> 16) & 0x000000FF000000FFu)
                    | ((pair & 0x000000FF000000FFu) << 16);
                std::memcpy(rgba.get() + i, &pair, sizeof pair);
            }
            if (i < end)
                one(i);
        }
        // Many parts before the page paints (it paints after every call): then all of it.
        if (dirty.size() >= MaxDirtyParts || (part.left == 0 && part.top == 0 && part.right == width && part.bottom == height))
            dirtyAll = true;
        else
            dirty.push_back(part);
    }

    static constexpr std::size_t MaxDirtyParts = 64;
    std::vector<doppler::Rect> dirty = [] {
        std::vector<doppler::Rect> parts;
        parts.reserve(MaxDirtyParts);
        return parts;
    }();
    bool dirtyAll = true;
};

class Lesson {
public:
    Lesson(std::int32_t width, std::int32_t height)
        : animation(width, height, doppler::readBmp(bitmap1Bytes, sizeof bitmap1Bytes),
                    doppler::readBmp(bitmap2Bytes, sizeof bitmap2Bytes), view)
    {
        view.watch(animation);
    }

    PageView view;
    Animation animation;
};

// The page's one lesson (a restart loads the page again).
std::unique_ptr<Lesson> lesson;
// The text last coming in, and the text last going out.
std::string textIn;
std::string textOut;
std::optional<doppler::RejectedOptions> rejected;

Animation& animation()
{
    return lesson->animation;
}

// The text going out: its bytes are read through textData and textLength.
std::int32_t leave(std::string text)
{
    textOut = std::move(text);
    return static_cast<std::int32_t>(textOut.size());
}

} // namespace

extern "C" {

// ---- texts ----

// Room for a text coming in of this many UTF-8 bytes; the page writes it there before the call
// that reads it.
EMSCRIPTEN_KEEPALIVE char* textBuffer(std::int32_t size)
{
    textIn.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return textIn.data();
}
EMSCRIPTEN_KEEPALIVE const char* textData()
{
    return textOut.data();
}
EMSCRIPTEN_KEEPALIVE std::int32_t textLength()
{
    return static_cast<std::int32_t>(textOut.size());
}

// ---- the lesson: each returns what the Animation says, texts by their length ----

EMSCRIPTEN_KEEPALIVE void lessonCreate(std::int32_t width, std::int32_t height)
{
    lesson = std::make_unique<Lesson>(width, height);
}

EMSCRIPTEN_KEEPALIVE bool lessonIsEnabled(std::int32_t command)
{
    return command >= 0 && command <= static_cast<std::int32_t>(Command::Exit) && animation().isEnabled(static_cast<Command>(command));
}
EMSCRIPTEN_KEEPALIVE bool lessonIsRunning() { return animation().isRunning(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t lessonTimerIntervalMs() { return animation().timerIntervalMs(); }

EMSCRIPTEN_KEEPALIVE void lessonStart() { animation().start(); }
EMSCRIPTEN_KEEPALIVE void lessonPause() { animation().pause(); }
EMSCRIPTEN_KEEPALIVE void lessonStep() { animation().step(); }
EMSCRIPTEN_KEEPALIVE void lessonReset() { animation().reset(); }
EMSCRIPTEN_KEEPALIVE bool lessonOpenOptions() { return animation().openOptions(); }
// True when rejected: then the message and the quoted text are read with rejectedMessage and
// rejectedQuotedText.
EMSCRIPTEN_KEEPALIVE bool lessonAcceptOptions()
{
    rejected = animation().acceptOptions();
    return rejected.has_value();
}
EMSCRIPTEN_KEEPALIVE std::int32_t lessonRejectedMessage() { return leave(rejected ? rejected->message : std::string()); }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonRejectedQuotedText() { return leave(rejected ? rejected->quotedText : std::string()); }
EMSCRIPTEN_KEEPALIVE void lessonCancelOptions() { animation().cancelOptions(); }
EMSCRIPTEN_KEEPALIVE void lessonDismissError() { animation().dismissError(); }
EMSCRIPTEN_KEEPALIVE bool lessonExit() { return animation().exit(); }
EMSCRIPTEN_KEEPALIVE void lessonTick() { animation().tick(); }
EMSCRIPTEN_KEEPALIVE void lessonResize(std::int32_t width, std::int32_t height) { animation().resize(width, height); }

// The separator is the text coming in.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonRatioText() { return leave(animation().ratioText(textIn)); }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonFrameRateText() { return leave(animation().frameRateText()); }

// The options dialog's values.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSliderPosition() { return animation().options().sliderPosition(); }
EMSCRIPTEN_KEEPALIVE void lessonSetSliderPosition(std::int32_t position) { animation().options().setSliderPosition(position); }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonOptionsRatioText() { return leave(animation().options().ratioText(textIn)); }
// Where the slider stands, in words; the separator is the text coming in.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSpeedSliderDescription()
{
    return leave(doppler::ui::speedSliderDescription(animation().options().sliderPosition(), textIn));
}
EMSCRIPTEN_KEEPALIVE std::int32_t lessonOptionsFrameRateText() { return leave(animation().options().frameRateText()); }
EMSCRIPTEN_KEEPALIVE void lessonSetOptionsFrameRateText() { animation().options().setFrameRateText(textIn); }
EMSCRIPTEN_KEEPALIVE void lessonStepFrameRate(std::int32_t delta) { animation().options().stepFrameRate(delta); }
// The position a step of the up-down would start from.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonFrameRatePosition()
{
    const doppler::OptionsModel& values = animation().options();
    return values.frameRateStepper().readPosition(values.frameRateText());
}
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSliderMinimum() { return doppler::OptionsModel::SliderMinimum; }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSliderMaximum() { return doppler::OptionsModel::SliderMaximum; }

// The last presented frame: RGBA bytes, frameWidth × frameHeight of them.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* lessonFrame() { return lesson->view.rgba.get(); }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonFrameWidth() { return lesson->view.width; }
EMSCRIPTEN_KEEPALIVE std::int32_t lessonFrameHeight() { return lesson->view.height; }
EMSCRIPTEN_KEEPALIVE std::uint32_t lessonPresentCount() { return lesson->view.presented; }
// How many numbers the parts to put on the canvas are; they are at lessonDirtyParts until the
// next take.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonTakeDirtyParts()
{
    lesson->view.takeDirtyParts();
    return static_cast<std::int32_t>(lesson->view.flatParts.size());
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* lessonDirtyParts() { return lesson->view.flatParts.data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t lessonControlsCount() { return lesson->view.controlChanges; }
// What a screen reader hears of the scene, in the desktop's words; the separator is the text
// coming in.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSceneDescription(std::int32_t clientWidth)
{
    return leave(doppler::describeScene(animation().state(), clientWidth, textIn));
}

// Where the source is: for tests that follow it.
EMSCRIPTEN_KEEPALIVE std::int32_t lessonSourceX() { return animation().state().sourceX; }

} // extern "C"
