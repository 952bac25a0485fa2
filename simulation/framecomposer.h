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
    void SetBitmap(DrawingSurface* bitmap) { Bitmap = bitmap; }
    void SetPictures(Picture duckPic1, Picture duckPic2);

    SimulationState& State() { return Sim; }
    const SimulationState& State() const { return Sim; }

    // Sizes the bitmap to the client area and places the source line in it.
    void FitBitmapToClient(std::int32_t clientWidth, std::int32_t clientHeight);

    // The frame cycles.
    void StepCycle(Presenter& presenter);   // one frame on; shows the frame composed before
    void ResetCycle(Presenter& presenter);  // back to frame 0, shown at once
    void ResizeCycle(std::int32_t clientWidth, std::int32_t clientHeight, Presenter& presenter);
    void PaintCycle(Presenter& presenter);

    // The drawing of one frame, exposed for tests.
    void DrawScene(DrawingSurface& canvas);
    void DrawDuck(DrawingSurface& canvas, std::int32_t x, std::int32_t y);
    void DrawWaveFronts(DrawingSurface& canvas);
    static void DrawWaveFront(DrawingSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t r);

private:
    void Clear();

    DrawingSurface* Bitmap = nullptr;
    Picture DuckPic1;
    Picture DuckPic2;
    SimulationState Sim;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
};

} // namespace doppler
