// One frame: white field, the duck at the source, then the wave fronts over it.
#include "framecomposer.h"

#include <utility>

#include "wrapping.h"

namespace doppler {

FrameComposer::FrameComposer(DrawingSurface& surface, Picture firstPose, Picture secondPose, std::int32_t width,
                             std::int32_t height)
    : canvas(&surface)
    , oddFramePose(std::move(firstPose))
    , evenFramePose(std::move(secondPose))
    , simulation(width, height)
    , clientWidth(width)
    , clientHeight(height)
{
    canvas->setSize(width, height);
}

void FrameComposer::fitToClient(std::int32_t width, std::int32_t height)
{
    canvas->setSize(width, height);
    clientWidth = width;
    clientHeight = height;
    simulation.placeSourceLine(width, height);
}

void FrameComposer::clear()
{
    canvas->fillRect(Rect{0, 0, clientWidth, clientHeight});
}

void FrameComposer::stepCycle(Presenter& presenter)
{
    simulation.advanceClock();
    presenter.present(); // the frame composed by the previous cycle
    clear();
    simulation.moveSource();
    drawScene(*canvas);
}

void FrameComposer::resetCycle(Presenter& presenter)
{
    simulation.resetClock();
    clear();
    drawScene(*canvas);
    presenter.present();
}

void FrameComposer::resizeCycle(std::int32_t width, std::int32_t height, Presenter& presenter)
{
    fitToClient(width, height);
    clear();
    drawScene(*canvas);
    presenter.present();
}

void FrameComposer::drawScene(DrawingSurface& surface)
{
    // The right edge of the first picture sits on the source's x.
    drawDuck(surface, wrappingAdd(simulation.sourceXForFrame(), -oddFramePose.width), simulation.lineY);
    drawWaveFronts(surface);
}

void FrameComposer::drawDuck(DrawingSurface& surface, std::int32_t x, std::int32_t y)
{
    // The two poses alternate; a negative odd count counts as odd.
    const Picture& pose = simulation.frame % 2 != 0 ? oddFramePose : evenFramePose;
    surface.copyPicture(x, wrappingAdd(y, -(oddFramePose.height / 2)), pose);
}

void FrameComposer::drawWaveFronts(DrawingSurface& surface)
{
    const std::int32_t count = simulation.waveFrontCount();
    const std::int32_t c = simulation.frame;
    const std::int32_t period = simulation.emissionPeriod;
    const std::int32_t rem = c % period;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t age = wrappingAdd(rem, wrappingMul(i, period));
        const std::int32_t centreX = wrappingAdd(wrappingMul(wrappingAdd(c, -age), simulation.sourceSpeed), simulation.startX);
        surface.halfCircle(centreX, simulation.lineY, wrappingMul(age, simulation.waveSpeed));
    }
}

} // namespace doppler
