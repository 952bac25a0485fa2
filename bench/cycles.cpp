// The cycles the frame benchmark times, set up as the window sets up its own.
#include "cycles.h"

#include <benchmark/benchmark.h>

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
