// The cycles the frame benchmark times, set up as the window sets up its own.
#include "cycles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "composersetup.h"
#include "windowdefinition.h"

namespace bench {

namespace {

// Both factors are widened before multiplying, so the product is worked out in size_t and not in
// int.
std::size_t pixelCount(const doppler::RasterSurface& raster)
{
    return static_cast<std::size_t>(raster.width()) * static_cast<std::size_t>(raster.height());
}

} // namespace

// The screen takes its size from the frame, which works because the header declares the frame
// first and members are initialised in that order.
Floor::Floor(int width, int height)
    : frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    , screen(frame.size())
{
}

void Floor::run()
{
    // Setting each byte to 0xFF makes every pixel 0xFFFFFFFF.
    std::memset(frame.data(), 0xFF, frame.size() * sizeof(std::uint32_t));
    // Makes the cleared buffer count as used, so the compiler cannot drop the clearing as work
    // without effect.
    benchmark::DoNotOptimize(frame.data());
    std::memcpy(screen.data(), frame.data(), frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(screen.data());
}

void FullCopyPresenter::present()
{
    // Follows the raster when a resize cycle changes its size. At an unchanged size this allocates
    // nothing, and shrinking keeps the capacity for growing back.
    screen.resize(pixelCount(raster));
    std::memcpy(screen.data(), raster.pixels(), screen.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(screen.data());
}

ChangedPartPresenter::ChangedPartPresenter(const doppler::RasterSurface& bitmap, doppler::ChangeTracker& tracker)
    : raster(bitmap)
    , damage(tracker)
{
}

void ChangedPartPresenter::present()
{
    const int width = raster.width();
    // Stands in when the tracker returns no list of areas. The span below only points at it, so it
    // has to outlive the loop.
    const doppler::Rect whole{0, 0, width, raster.height()};
    const auto changed = damage.takeChanged();
    screen.resize(pixelCount(raster));
    for (const doppler::Rect& area : changed.value_or(std::span<const doppler::Rect>(&whole, 1))) {
        const int top = std::max(area.top, doppler::ui::ToolBar.box.height);
        const int bottom = std::min(area.bottom, raster.height() - doppler::ui::StatusBar.box.height);
        // Cutting off the bars can leave nothing. Without this check a negative height or width
        // would turn into a huge size_t in the copies below.
        if (top >= bottom || area.left >= area.right)
            continue;
        // For a width of 1920 and rows 100 to 110, the copy starts at pixel 192000 and takes 19200
        // pixels.
        if (area.left == 0 && area.right == width) {
            // Whole rows lie next to each other: one copy.
            const auto offset = static_cast<std::size_t>(top) * static_cast<std::size_t>(width);
            std::memcpy(screen.data() + offset, raster.pixels() + offset,
                        static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        for (int y = top; y < bottom; ++y) {
            const auto offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(area.left);
            std::memcpy(screen.data() + offset, raster.pixels() + offset,
                        static_cast<std::size_t>(area.right - area.left) * sizeof(std::uint32_t));
        }
    }
    benchmark::DoNotOptimize(screen.data());
}

Scene::Scene(int width, int height, int sliderPosition, doppler::DrawingSurface& bitmap, doppler::Presenter& shown)
    : composer(bitmap, solidPicture(38, 0xFF808080u), solidPicture(39, 0xFF808080u), width, height)
{
    // Set before the first resize cycle, so that cycle already runs at the chosen speed.
    setSliderSpeed(composer.state(), sliderPosition);
    composer.resizeCycle(width, height, shown);
}

// The raster and its presenter are declared before the scene, whose constructor already uses both.
FullFrameStep::FullFrameStep(int width, int height, int sliderPosition)
    : drawn(width, height, sliderPosition, raster, shown)
{
}

void FullFrameStep::run()
{
    // Sets the frame to 103, 104, 105, 106 and round again; the step moves on by one, to 104 up to
    // 107.
    drawn.composer.state().frame = 103 + (frame++ & 3);
    drawn.composer.stepCycle(shown);
}

// The composer draws into the tracker, not straight into the raster, so the presenter can ask that
// same tracker what to copy.
ProgramStep::ProgramStep(int width, int height, int sliderPosition)
    : drawn(width, height, sliderPosition, damage, shown)
{
}

void ProgramStep::run()
{
    drawn.composer.state().frame = 103 + (frame++ & 3);
    drawn.composer.stepCycle(shown);
}

// Composes the four frames once and keeps only their differences; the raster and scene end with
// the constructor, so run() does no composing.
LeastChange::LeastChange(int width, int height, int sliderPosition)
{
    // The frames the step cycles show, 104 to 107, each as the step composes it.
    doppler::RasterSurface raster;
    FullCopyPresenter shown(raster);
    Scene scene(width, height, sliderPosition, raster, shown);
    std::vector<std::vector<std::uint32_t>> frames;
    for (std::int32_t shownFrame = 104; shownFrame <= 107; ++shownFrame) {
        scene.composer.state().frame = shownFrame - 1;
        scene.composer.stepCycle(shown);
        // A copy, because the next step draws over the same raster.
        frames.emplace_back(raster.pixels(), raster.pixels() + pixelCount(raster));
    }
    constexpr std::size_t LinePixels = 64 / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The frames form a ring: for i = 0 the index is (0 + 4 - 1) % 4 = 3, so the first change
        // leads from frame 107 back to 104.
        const std::vector<std::uint32_t>& before = frames[(i + frames.size() - 1) % frames.size()];
        const std::vector<std::uint32_t>& after = frames[i];
        Change change;
        for (std::size_t line = 0; line < after.size(); line += LinePixels) {
            const std::size_t end = std::min(line + LinePixels, after.size());
            bool changed = false;
            for (std::size_t p = line; p < end; ++p) {
                if (before[p] != after[p]) {
                    change.offsets.push_back(p);
                    change.values.push_back(after[p]);
                    changed = true;
                }
            }
            if (!changed)
                continue;
            // Neighbouring changed lines join into one run: with 16 pixels to a line, changes in
            // the lines at 32 and 48 give the single run [32, 64).
            if (!change.lineEnds.empty() && change.lineEnds.back() == line) {
                change.lineEnds.back() = end;
            } else {
                change.lineStarts.push_back(line);
                change.lineEnds.push_back(end);
            }
        }
        changes.push_back(std::move(change));
    }
    // Both buffers start on frame 107, the state the first change expects.
    frame = frames.back();
    screen = frame;
}

void LeastChange::run()
{
    // The changes only fit in this order, since each holds just the pixels that differ from the
    // frame before it.
    const Change& change = changes[next];
    next = (next + 1) % changes.size();
    for (std::size_t i = 0; i < change.offsets.size(); ++i)
        frame[change.offsets[i]] = change.values[i];
    benchmark::DoNotOptimize(frame.data());
    for (std::size_t i = 0; i < change.lineStarts.size(); ++i)
        std::memcpy(screen.data() + change.lineStarts[i], frame.data() + change.lineStarts[i],
                    (change.lineEnds[i] - change.lineStarts[i]) * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(screen.data());
}

FullFrameReset::FullFrameReset(int width, int height)
    : drawn(width, height, 5, raster, shown)
{
}

void FullFrameReset::run()
{
    drawn.composer.resetCycle(shown);
}

// The scene gets the parameters, not the members width and height, which are declared after it and
// not yet set at that point.
FullFrameResize::FullFrameResize(int clientWidth, int clientHeight)
    : drawn(clientWidth, clientHeight, 5, raster, shown)
    , width(clientWidth)
    , height(clientHeight)
{
    drawn.composer.state().frame = 104;
}

void FullFrameResize::run()
{
    // The first run goes to the smaller size, so it already differs from the one the scene was
    // built with: 1920x1080 becomes 1919x1079, then 1920x1080 again.
    shrink ^= 1;
    drawn.composer.resizeCycle(width - shrink, height - shrink, shown);
}

} // namespace bench
