// The cycles the frame benchmark times, set up as the window sets up its own.
#include "cycles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "composersetup.h"
#include "dopplerform.h"

namespace bench {

namespace {

std::size_t PixelCount(const doppler::RasterSurface& raster)
{
    return static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height());
}

} // namespace

Floor::Floor(int width, int height)
    : Frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    , Screen(Frame.size())
{
}

void Floor::Run()
{
    std::memset(Frame.data(), 0xFF, Frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Frame.data());
    std::memcpy(Screen.data(), Frame.data(), Frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

void FullCopyPresenter::Present()
{
    Screen.resize(PixelCount(Raster));
    std::memcpy(Screen.data(), Raster.Pixels(), Screen.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

ChangedPartPresenter::ChangedPartPresenter(const doppler::RasterSurface& raster, DamageTracker& damage)
    : Raster(raster)
    , Damage(damage)
{
}

void ChangedPartPresenter::Present()
{
    const int width = Raster.Width();
    const QRect whole(0, 0, width, Raster.Height());
    const std::optional<QRegion> changed = Damage.TakeChanged();
    const QRect uncovered = whole.adjusted(0, TDopplerForm::ToolBarHeight, 0, -TDopplerForm::StatusBarHeight);
    const QRect area = (changed ? changed->boundingRect() : whole) & uncovered;
    Screen.resize(PixelCount(Raster));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(area.left());
        std::memcpy(Screen.data() + offset, Raster.Pixels() + offset,
                    static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t));
    }
    benchmark::DoNotOptimize(Screen.data());
}

Scene::Scene(int width, int height, int sliderPosition, doppler::DrawingSurface& bitmap, doppler::Presenter& shown)
{
    SetUpComposer(Composer, bitmap, SolidPicture(38, 0xFF808080u), SolidPicture(39, 0xFF808080u), width, height);
    Composer.State().ApplySpeedSetting(sliderPosition, 20);
    Composer.ResizeCycle(width, height, shown);
}

FullFrameStep::FullFrameStep(int width, int height, int sliderPosition)
    : Drawn(width, height, sliderPosition, Raster, Shown)
{
}

void FullFrameStep::Run()
{
    Drawn.Composer.State().DrawCounter = 103 + (Frame++ & 3);
    Drawn.Composer.StepCycle(Shown);
}

ProgramStep::ProgramStep(int width, int height, int sliderPosition)
    : Drawn(width, height, sliderPosition, Damage, Shown)
{
}

void ProgramStep::Run()
{
    Drawn.Composer.State().DrawCounter = 103 + (Frame++ & 3);
    Drawn.Composer.StepCycle(Shown);
}

LeastChange::LeastChange(int width, int height, int sliderPosition)
{
    // The frames the step cycles show, 104 to 107, each as the step composes it.
    doppler::RasterSurface raster;
    FullCopyPresenter shown(raster);
    Scene scene(width, height, sliderPosition, raster, shown);
    std::vector<std::vector<std::uint32_t>> frames;
    for (std::int32_t frame = 104; frame <= 107; ++frame) {
        scene.Composer.State().DrawCounter = frame - 1;
        scene.Composer.StepCycle(shown);
        frames.emplace_back(raster.Pixels(), raster.Pixels() + PixelCount(raster));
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
                    change.Offsets.push_back(p);
                    change.Values.push_back(after[p]);
                    changed = true;
                }
            }
            if (!changed)
                continue;
            if (!change.LineEnds.empty() && change.LineEnds.back() == line) {
                change.LineEnds.back() = end;
            } else {
                change.LineStarts.push_back(line);
                change.LineEnds.push_back(end);
            }
        }
        Changes.push_back(std::move(change));
    }
    Frame = frames.back();
    Screen = Frame;
}

void LeastChange::Run()
{
    const Change& change = Changes[Next];
    Next = (Next + 1) % Changes.size();
    for (std::size_t i = 0; i < change.Offsets.size(); ++i)
        Frame[change.Offsets[i]] = change.Values[i];
    benchmark::DoNotOptimize(Frame.data());
    for (std::size_t i = 0; i < change.LineStarts.size(); ++i)
        std::memcpy(Screen.data() + change.LineStarts[i], Frame.data() + change.LineStarts[i],
                    (change.LineEnds[i] - change.LineStarts[i]) * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(Screen.data());
}

FullFrameReset::FullFrameReset(int width, int height)
    : Drawn(width, height, 5, Raster, Shown)
{
}

void FullFrameReset::Run()
{
    Drawn.Composer.ResetCycle(Shown);
}

FullFrameResize::FullFrameResize(int width, int height)
    : Drawn(width, height, 5, Raster, Shown)
    , Width(width)
    , Height(height)
{
    Drawn.Composer.State().DrawCounter = 104;
}

void FullFrameResize::Run()
{
    Shrink ^= 1;
    Drawn.Composer.ResizeCycle(Width - Shrink, Height - Shrink, Shown);
}

} // namespace bench
