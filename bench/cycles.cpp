// The cycles the frame benchmark times, set up as the window sets up its own.
#include "cycles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "composersetup.h"
#include "mainwindow.h"

namespace bench {

namespace {

std::size_t pixelCount(const doppler::RasterSurface& raster)
{
    return static_cast<std::size_t>(raster.width()) * static_cast<std::size_t>(raster.height());
}

} // namespace

Floor::Floor(int width, int height)
    : frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    , Screen(frame.size())
{
}

void Floor::run()
{
    std::memset(frame.data(), 0xFF, frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(frame.data());
    std::memcpy(Screen.data(), frame.data(), frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

void FullCopyPresenter::present()
{
    Screen.resize(pixelCount(raster));
    std::memcpy(Screen.data(), raster.pixels(), Screen.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

ChangedPartPresenter::ChangedPartPresenter(const doppler::RasterSurface& bitmap, DamageTracker& tracker)
    : raster(bitmap)
    , damage(tracker)
{
}

void ChangedPartPresenter::present()
{
    const int width = raster.width();
    const QRect whole(0, 0, width, raster.height());
    const std::optional<QRegion> changed = damage.takeChanged();
    const QRect uncovered = whole.adjusted(0, MainWindow::ToolBarHeight, 0, -MainWindow::StatusBarHeight);
    const QRect area = (changed ? changed->boundingRect() : whole) & uncovered;
    Screen.resize(pixelCount(raster));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(area.left());
        std::memcpy(Screen.data() + offset, raster.pixels() + offset,
                    static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t));
    }
    benchmark::DoNotOptimize(Screen.data());
}

Scene::Scene(int width, int height, int sliderPosition, doppler::DrawingSurface& bitmap, doppler::Presenter& shown)
    : composer(bitmap, solidPicture(38, 0xFF808080u), solidPicture(39, 0xFF808080u), width, height)
{
    composer.state().applySpeedSetting(sliderPosition, 20);
    composer.resizeCycle(width, height, shown);
}

FullFrameStep::FullFrameStep(int width, int height, int sliderPosition)
    : drawn(width, height, sliderPosition, raster, shown)
{
}

void FullFrameStep::run()
{
    drawn.composer.state().frame = 103 + (frame++ & 3);
    drawn.composer.stepCycle(shown);
}

ProgramStep::ProgramStep(int width, int height, int sliderPosition)
    : drawn(width, height, sliderPosition, damage, shown)
{
}

void ProgramStep::run()
{
    drawn.composer.state().frame = 103 + (frame++ & 3);
    drawn.composer.stepCycle(shown);
}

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
        frames.emplace_back(raster.pixels(), raster.pixels() + pixelCount(raster));
    }
    constexpr std::size_t LinePixels = 64 / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < frames.size(); ++i) {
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
            if (!change.lineEnds.empty() && change.lineEnds.back() == line) {
                change.lineEnds.back() = end;
            } else {
                change.lineStarts.push_back(line);
                change.lineEnds.push_back(end);
            }
        }
        changes.push_back(std::move(change));
    }
    frame = frames.back();
    Screen = frame;
}

void LeastChange::run()
{
    const Change& change = changes[next];
    next = (next + 1) % changes.size();
    for (std::size_t i = 0; i < change.offsets.size(); ++i)
        frame[change.offsets[i]] = change.values[i];
    benchmark::DoNotOptimize(frame.data());
    for (std::size_t i = 0; i < change.lineStarts.size(); ++i)
        std::memcpy(Screen.data() + change.lineStarts[i], frame.data() + change.lineStarts[i],
                    (change.lineEnds[i] - change.lineStarts[i]) * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

FullFrameReset::FullFrameReset(int width, int height)
    : drawn(width, height, 5, raster, shown)
{
}

void FullFrameReset::run()
{
    drawn.composer.resetCycle(shown);
}

FullFrameResize::FullFrameResize(int clientWidth, int clientHeight)
    : drawn(clientWidth, clientHeight, 5, raster, shown)
    , width(clientWidth)
    , height(clientHeight)
{
    drawn.composer.state().frame = 104;
}

void FullFrameResize::run()
{
    shrink ^= 1;
    drawn.composer.resizeCycle(width - shrink, height - shrink, shown);
}

} // namespace bench
