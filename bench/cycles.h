// What the frame benchmark times, each one call of Run(): the floor, and the frame cycles on a
// bitmap of a given size, either clearing and copying the whole bitmap or, as the window does,
// through the change tracker, clearing and copying only what changed.
#pragma once

#include <cstdint>
#include <vector>

#include "changetracker.h"
#include "framecomposer.h"
#include "rastersurface.h"

namespace bench {

class Cycle {
public:
    virtual ~Cycle() = default;
    virtual void run() = 0;
};

// Clearing a buffer of the frame's size and copying it once: the least any frame can cost.
class Floor final : public Cycle {
public:
    Floor(int width, int height);
    void run() override;

private:
    std::vector<std::uint32_t> frame;
    std::vector<std::uint32_t> screen;
};

// Stands in for the copy to the window: the whole bitmap.
class FullCopyPresenter final : public doppler::Presenter {
public:
    explicit FullCopyPresenter(const doppler::RasterSurface& bitmap) : raster(bitmap) {}
    void present() override;

private:
    const doppler::RasterSurface& raster;
    std::vector<std::uint32_t> screen;
};

// Stands in for the window's copy: only the rectangle around what changed since the bitmap was
// last shown, and never under the toolbar or the status bar, which hide those strips.
class ChangedPartPresenter final : public doppler::Presenter {
public:
    ChangedPartPresenter(const doppler::RasterSurface& raster, doppler::ChangeTracker& damage);
    void present() override;

private:
    const doppler::RasterSurface& raster;
    doppler::ChangeTracker& damage;
    std::vector<std::uint32_t> screen;
};

// A composer on a raster of the given size with duck-sized pictures, after its first resize cycle.
class Scene {
public:
    Scene(int width, int height, int sliderPosition, doppler::DrawingSurface& bitmap, doppler::Presenter& shown);
    doppler::FrameComposer composer;
};

// The steady state: frames 104 to 107 over and over, 26 wave fronts each.
class FullFrameStep final : public Cycle {
public:
    FullFrameStep(int width, int height, int sliderPosition);
    void run() override;

private:
    doppler::RasterSurface raster;
    FullCopyPresenter shown{raster};
    Scene drawn;
    std::int32_t frame = 0;
};

// The same steady state as the window draws and shows it.
class ProgramStep final : public Cycle {
public:
    ProgramStep(int width, int height, int sliderPosition);
    void run() override;

private:
    doppler::RasterSurface raster;
    doppler::ChangeTracker damage{raster};
    ChangedPartPresenter shown{raster, damage};
    Scene drawn;
    std::int32_t frame = 0;
};

// Not a path the program could take, but the least any could: the step's changes known beforehand,
// each changed pixel written once and only the 64-byte lines they lie on copied to the screen.
// Nothing is worked out and nothing cleared that has not changed, so no way of drawing the frame
// and showing it can cost less than this.
class LeastChange final : public Cycle {
public:
    LeastChange(int width, int height, int sliderPosition);
    void run() override;

private:
    struct Change {
        std::vector<std::size_t> offsets;  // of the pixels that differ from the frame before
        std::vector<std::uint32_t> values; // what they become
        std::vector<std::size_t> lineStarts; // runs of changed lines, in pixels: [start, end)
        std::vector<std::size_t> lineEnds;
    };

    std::vector<std::uint32_t> frame;
    std::vector<std::uint32_t> screen;
    std::vector<Change> changes; // the same four steps as the step cycles, from each frame to the next
    std::size_t next = 0;
};

class FullFrameReset final : public Cycle {
public:
    FullFrameReset(int width, int height);
    void run() override;

private:
    doppler::RasterSurface raster;
    FullCopyPresenter shown{raster};
    Scene drawn;
};

// Alternates between two sizes, as a window being dragged does.
class FullFrameResize final : public Cycle {
public:
    FullFrameResize(int width, int height);
    void run() override;

private:
    doppler::RasterSurface raster;
    FullCopyPresenter shown{raster};
    Scene drawn;
    int width;
    int height;
    int shrink = 0;
};

} // namespace bench
