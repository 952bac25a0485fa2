// One frame: white field, the duck at the source, then the wave fronts over it.
#include "framecomposer.h"

#include <utility>

#include "wrapping.h"

namespace doppler {

void FrameComposer::setPictures(Picture duckPic1, Picture duckPic2)
{
    duckPicture1 = std::move(duckPic1);
    duckPicture2 = std::move(duckPic2);
}

void FrameComposer::fitBitmapToClient(std::int32_t clientWidth, std::int32_t clientHeight)
{
    if (bitmap != nullptr)
        bitmap->setSize(clientWidth, clientHeight);
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    sim.placeSourceLine(clientWidth, clientHeight);
}

void FrameComposer::clear()
{
    bitmap->fillRect(Rect{0, 0, ClientWidth, ClientHeight});
}

void FrameComposer::stepCycle(Presenter& presenter)
{
    sim.advanceClock();
    presenter.present(); // the frame composed by the previous cycle
    if (bitmap == nullptr)
        return;
    clear();
    sim.moveSource();
    drawScene(*bitmap);
}

void FrameComposer::resetCycle(Presenter& presenter)
{
    sim.resetClock();
    if (bitmap != nullptr) {
        clear();
        drawScene(*bitmap);
    }
    presenter.present();
}

void FrameComposer::resizeCycle(std::int32_t clientWidth, std::int32_t clientHeight, Presenter& presenter)
{
    if (bitmap != nullptr) {
        fitBitmapToClient(clientWidth, clientHeight);
        clear();
        drawScene(*bitmap);
    }
    presenter.present();
}

void FrameComposer::paintCycle(Presenter& presenter)
{
    presenter.present();
}

void FrameComposer::drawScene(DrawingSurface& canvas)
{
    // The right edge of the first picture sits on the source's x.
    drawDuck(canvas, wrappingAdd(sim.sourceXForFrame(), -duckPicture1.width), sim.lineY);
    drawWaveFronts(canvas);
}

void FrameComposer::drawDuck(DrawingSurface& canvas, std::int32_t x, std::int32_t y)
{
    // The two poses alternate; a negative odd count counts as odd.
    const Picture& pose = sim.frame % 2 != 0 ? duckPicture1 : duckPicture2;
    canvas.copyPicture(x, wrappingAdd(y, -(duckPicture1.height / 2)), pose);
}

void FrameComposer::drawWaveFronts(DrawingSurface& canvas)
{
    const std::int32_t count = sim.waveFrontCount();
    if (count == 0)
        return;
    const std::int32_t c = sim.frame;
    const std::int32_t period = sim.emissionPeriod;
    const std::int32_t rem = c % period;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t age = wrappingAdd(rem, wrappingMul(i, period));
        const std::int32_t centreX = wrappingAdd(wrappingMul(wrappingAdd(c, -age), sim.sourceSpeed), sim.startX);
        drawWaveFront(canvas, centreX, sim.lineY, wrappingMul(age, sim.waveSpeed));
    }
}

void FrameComposer::drawWaveFront(DrawingSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t r)
{
    canvas.halfCircle(x, y, r);
}

} // namespace doppler
