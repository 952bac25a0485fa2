// The animation for the page: the core's Animation behind a small embind class. The view keeps a
// copy of each presented frame as RGBA bytes, converting only what changed, and the parts of it that
// changed since the page last put it on its canvas.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "animation.h"
#include "bmpreader.h"
#include "scenedescription.h"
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
        try {
            rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        } catch (const std::bad_alloc&) {
            // No room for the copy: the page shows white until a later frame fits.
            rgba = {};
            width = 0;
            height = 0;
            return;
        }
        convert(bitmap, doppler::Rect{0, 0, width, height});
    }

    void controlsChanged() override { ++controlChanges; }

    // The parts to put on the canvas, flat as left, top, right, bottom, and forgotten; empty when
    // nothing changed, [0, 0, width, height] when all of it may have.
    emscripten::val takeDirtyParts()
    {
        emscripten::val parts = emscripten::val::array();
        if (dirtyAll)
            dirty.assign(1, doppler::Rect{0, 0, width, height});
        for (const doppler::Rect& part : dirty) {
            for (const std::int32_t value : {part.left, part.top, part.right, part.bottom})
                parts.call<void>("push", value);
        }
        dirty.clear();
        dirtyAll = false;
        return parts;
    }

    Animation* animation = nullptr;
    std::vector<std::uint32_t> rgba; // as ImageData holds them: R, G, B, A bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t presented = 0;
    std::uint32_t controlChanges = 0;

private:
    // 0xAARRGGBB to the bytes R, G, B, A (little-endian 0xAABBGGRR), shown as opaque as the
    // desktop shows its RGB32 image.
    void convert(const doppler::RasterSurface& bitmap, const doppler::Rect& part)
    {
        const std::uint32_t* pixels = bitmap.pixels();
        for (std::int32_t y = part.top; y < part.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (std::size_t i = row + static_cast<std::size_t>(part.left); i < row + static_cast<std::size_t>(part.right); ++i) {
                const std::uint32_t pixel = pixels[i];
                rgba[i] = 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
            }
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

    bool isEnabled(int command) const
    {
        return command >= 0 && command <= static_cast<int>(Command::Exit) && animation.isEnabled(static_cast<Command>(command));
    }
    bool isRunning() const { return animation.isRunning(); }
    bool isOptionsOpen() const { return animation.isOptionsOpen(); }
    std::uint32_t timerIntervalMs() const { return animation.timerIntervalMs(); }

    void start() { animation.start(); }
    void pause() { animation.pause(); }
    void step() { animation.step(); }
    void reset() { animation.reset(); }
    bool openOptions() { return animation.openOptions(); }
    // Null when applied, else {message, quotedText}.
    emscripten::val acceptOptions()
    {
        const std::optional<doppler::RejectedOptions> rejected = animation.acceptOptions();
        if (!rejected)
            return emscripten::val::null();
        emscripten::val error = emscripten::val::object();
        error.set("message", rejected->message);
        error.set("quotedText", rejected->quotedText);
        return error;
    }
    void cancelOptions() { animation.cancelOptions(); }
    void dismissError() { animation.dismissError(); }
    bool exit() const { return animation.exit(); }
    void tick() { animation.tick(); }
    void resize(std::int32_t width, std::int32_t height) { animation.resize(width, height); }

    std::string ratioText(const std::string& separator) const { return animation.ratioText(separator); }
    std::string frameRateText() const { return animation.frameRateText(); }

    // The options dialog's values.
    int sliderPosition() const { return animation.options().sliderPosition(); }
    void setSliderPosition(int position) { animation.options().setSliderPosition(position); }
    std::string optionsRatioText(const std::string& separator) const { return animation.options().ratioText(separator); }
    std::string ratioTextFor(int position, const std::string& separator) const
    {
        return doppler::OptionsModel::ratioTextFor(position, separator);
    }
    std::string optionsFrameRateText() const { return animation.options().frameRateText(); }
    void setOptionsFrameRateText(const std::string& text) { animation.options().setFrameRateText(text); }
    void stepFrameRate(int delta) { animation.options().stepFrameRate(delta); }
    int stepperMinimum() const { return animation.options().frameRateStepper().minimum(); }
    int stepperMaximum() const { return animation.options().frameRateStepper().maximum(); }
    int stepperPosition() const { return animation.options().frameRateStepper().position(); }

    // The last presented frame.
    emscripten::val frame() const
    {
        return emscripten::val(emscripten::typed_memory_view(view.rgba.size() * 4, reinterpret_cast<const std::uint8_t*>(view.rgba.data())));
    }
    std::int32_t frameWidth() const { return view.width; }
    std::int32_t frameHeight() const { return view.height; }
    std::uint32_t presentCount() const { return view.presented; }
    emscripten::val takeDirtyParts() { return view.takeDirtyParts(); }
    std::uint32_t controlsCount() const { return view.controlChanges; }
    // What a screen reader hears of the scene, in the desktop's words.
    std::string sceneDescription(std::int32_t clientWidth, const std::string& separator) const
    {
        return doppler::describeScene(animation.state(), clientWidth, separator);
    }

    // The frame shown: for tests that follow the source.
    std::int32_t frameNumber() const { return animation.state().frame; }
    std::int32_t sourceX() const { return animation.state().sourceX; }

private:
    PageView view;
    Animation animation;
};

} // namespace

EMSCRIPTEN_BINDINGS(doppler)
{
    using emscripten::class_;
    class_<Lesson>("Lesson")
        .constructor<std::int32_t, std::int32_t>()
        .function("isEnabled", &Lesson::isEnabled)
        .function("isRunning", &Lesson::isRunning)
        .function("isOptionsOpen", &Lesson::isOptionsOpen)
        .function("timerIntervalMs", &Lesson::timerIntervalMs)
        .function("start", &Lesson::start)
        .function("pause", &Lesson::pause)
        .function("step", &Lesson::step)
        .function("reset", &Lesson::reset)
        .function("openOptions", &Lesson::openOptions)
        .function("acceptOptions", &Lesson::acceptOptions)
        .function("cancelOptions", &Lesson::cancelOptions)
        .function("dismissError", &Lesson::dismissError)
        .function("exit", &Lesson::exit)
        .function("tick", &Lesson::tick)
        .function("resize", &Lesson::resize)
        .function("ratioText", &Lesson::ratioText)
        .function("frameRateText", &Lesson::frameRateText)
        .function("sliderPosition", &Lesson::sliderPosition)
        .function("setSliderPosition", &Lesson::setSliderPosition)
        .function("optionsRatioText", &Lesson::optionsRatioText)
        .function("ratioTextFor", &Lesson::ratioTextFor)
        .function("optionsFrameRateText", &Lesson::optionsFrameRateText)
        .function("setOptionsFrameRateText", &Lesson::setOptionsFrameRateText)
        .function("stepFrameRate", &Lesson::stepFrameRate)
        .function("stepperMinimum", &Lesson::stepperMinimum)
        .function("stepperMaximum", &Lesson::stepperMaximum)
        .function("stepperPosition", &Lesson::stepperPosition)
        .function("frame", &Lesson::frame)
        .function("frameWidth", &Lesson::frameWidth)
        .function("frameHeight", &Lesson::frameHeight)
        .function("presentCount", &Lesson::presentCount)
        .function("takeDirtyParts", &Lesson::takeDirtyParts)
        .function("controlsCount", &Lesson::controlsCount)
        .function("sceneDescription", &Lesson::sceneDescription)
        .function("frameNumber", &Lesson::frameNumber)
        .function("sourceX", &Lesson::sourceX);
    emscripten::constant("SliderMinimum", doppler::OptionsModel::SliderMinimum);
    emscripten::constant("SliderMaximum", doppler::OptionsModel::SliderMaximum);
}
