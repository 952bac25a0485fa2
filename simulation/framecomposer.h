// Composes each frame of the scene (the duck and up to 26 wave fronts on white) into the
// off-screen bitmap, and runs the three frame cycles in their fixed order.
#pragma once

#include <cstdint>

#include "drawingsurface.h"
#include "picture.h"
#include "simulationstate.h"

namespace doppler {

class FrameComposer {
public:
    // Sizes the canvas to the client area and sets the built-in values. Nothing is composed yet:
    // the first resize cycle does that. The canvas is not owned and must outlive the composer.
    FrameComposer(DrawingSurface& canvas, Picture firstPose, Picture secondPose, std::int32_t clientWidth,
                  std::int32_t clientHeight);

    SimulationState& state() { return simulation; }
    const SimulationState& state() const { return simulation; }

    // The frame cycles.
    void stepCycle(Presenter& presenter);  // one frame on; shows the frame composed before
    void resetCycle(Presenter& presenter); // back to frame 0, shown at once
    void resizeCycle(std::int32_t clientWidth, std::int32_t clientHeight, Presenter& presenter);

    // The drawing of one frame onto any surface: a screen reader's description and the tests
    // record it.
    void drawScene(DrawingSurface& surface);

private:
    void drawDuck(DrawingSurface& surface, std::int32_t x, std::int32_t y);
    void drawWaveFronts(DrawingSurface& surface);
    void fitToClient(std::int32_t width, std::int32_t height);
    void clear();

    DrawingSurface* canvas;
    Picture oddFramePose;
    Picture evenFramePose;
    SimulationState simulation;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
};

} // namespace doppler
