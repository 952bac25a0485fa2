// Composes each frame of the scene (the duck and up to 26 wave fronts on white) into the
// off-screen bitmap, and runs the four frame cycles in their fixed order.
#pragma once

#include <cstdint>

#include "drawingsurface.h"
#include "picture.h"
#include "simulationstate.h"

namespace doppler {

class FrameComposer {
public:
    // Nothing is composed yet: the first resize cycle does that.
    FrameComposer() = default;

    // The bitmap the frames are composed in; null until it exists. Not owned.
    void setBitmap(DrawingSurface* surface) { bitmap = surface; }
    void setPictures(Picture duckPic1, Picture duckPic2);

    SimulationState& state() { return sim; }
    const SimulationState& state() const { return sim; }

    // Sizes the bitmap to the client area and places the source line in it.
    void fitBitmapToClient(std::int32_t clientWidth, std::int32_t clientHeight);

    // The frame cycles.
    void stepCycle(Presenter& presenter);   // one frame on; shows the frame composed before
    void resetCycle(Presenter& presenter);  // back to frame 0, shown at once
    void resizeCycle(std::int32_t clientWidth, std::int32_t clientHeight, Presenter& presenter);
    void paintCycle(Presenter& presenter);

    // The drawing of one frame, exposed for tests.
    void drawScene(DrawingSurface& canvas);
    void drawDuck(DrawingSurface& canvas, std::int32_t x, std::int32_t y);
    void drawWaveFronts(DrawingSurface& canvas);
    static void drawWaveFront(DrawingSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t r);

private:
    void clear();

    DrawingSurface* bitmap = nullptr;
    Picture duckPicture1;
    Picture duckPicture2;
    SimulationState sim;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
};

} // namespace doppler
