// One frame: white field, the duck at the source, then the wave fronts over it.
#include "framecomposer.h"

#include <utility>

#include "wrapping.h"

namespace doppler {

void FrameComposer::SetPictures(Picture duckPic1, Picture duckPic2)
{
    DuckPic1 = std::move(duckPic1);
    DuckPic2 = std::move(duckPic2);
}

void FrameComposer::FitBitmapToClient(std::int32_t clientWidth, std::int32_t clientHeight)
{
    if (Bitmap != nullptr)
        Bitmap->SetSize(clientWidth, clientHeight);
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    Sim.PlaceSourceLine(clientWidth, clientHeight);
}

void FrameComposer::Clear()
{
    Bitmap->FillRect(Rect{0, 0, ClientWidth, ClientHeight});
}

void FrameComposer::StepCycle(Presenter& presenter)
{
    Sim.AdvanceClock();
    presenter.Present(); // the frame composed by the previous cycle
    if (Bitmap == nullptr)
        return;
    Clear();
    Sim.MoveSource();
    DrawScene(*Bitmap);
}

void FrameComposer::ResetCycle(Presenter& presenter)
{
    Sim.ResetClock();
    if (Bitmap != nullptr) {
        Clear();
        DrawScene(*Bitmap);
    }
    presenter.Present();
}

void FrameComposer::ResizeCycle(std::int32_t clientWidth, std::int32_t clientHeight, Presenter& presenter)
{
    if (Bitmap != nullptr) {
        FitBitmapToClient(clientWidth, clientHeight);
        Clear();
        DrawScene(*Bitmap);
    }
    presenter.Present();
}

void FrameComposer::PaintCycle(Presenter& presenter)
{
    presenter.Present();
}

void FrameComposer::DrawScene(DrawingSurface& canvas)
{
    // The right edge of the first picture sits on the source's x.
    DrawDuck(canvas, WrappingAdd(Sim.SourceX(), -DuckPic1.Width), Sim.Ys0);
    DrawWaveFronts(canvas);
}

void FrameComposer::DrawDuck(DrawingSurface& canvas, std::int32_t x, std::int32_t y)
{
    // The two poses alternate; a negative odd count counts as odd.
    const Picture& pose = Sim.DrawCounter % 2 != 0 ? DuckPic1 : DuckPic2;
    canvas.CopyPicture(x, WrappingAdd(y, -(DuckPic1.Height / 2)), pose);
}

void FrameComposer::DrawWaveFronts(DrawingSurface& canvas)
{
    const std::int32_t count = Sim.WaveFrontCount();
    if (count == 0)
        return;
    const std::int32_t c = Sim.DrawCounter;
    const std::int32_t period = Sim.TimePeriod;
    const std::int32_t rem = c % period;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t age = WrappingAdd(rem, WrappingMul(i, period));
        const std::int32_t centreX = WrappingAdd(WrappingMul(WrappingAdd(c, -age), Sim.SourceSpeed), Sim.Xs0);
        DrawWaveFront(canvas, centreX, Sim.Ys0, WrappingMul(age, Sim.WaveSpeed));
    }
}

void FrameComposer::DrawWaveFront(DrawingSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t r)
{
    canvas.UpperHalfCircle(x, y, r);
}

} // namespace doppler
