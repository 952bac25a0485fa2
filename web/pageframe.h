// The page's copy of each presented frame, as the canvas takes it (RGBA bytes), and the parts of it
// that changed since the page last put it on the canvas. Copied when presented, since the next step
// draws into the same bitmap; only what changed is converted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drawingsurface.h"

namespace doppler {
class RasterSurface;
}

class PageFrame {
public:
    // Beyond this many parts before the page paints, it puts all of the frame on the canvas.
    static constexpr std::size_t MaxParts = 64;

    PageFrame();

    // The bitmap as it is now: the changed parts, or all of it when none are given or its size
    // changed. Where there is no room for the copy, the frame is empty (0 × 0) until one fits.
    void present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed);

    // The parts to put on the canvas, flat as left, top, right, bottom, and forgotten;
    // [0, 0, width, height] when all of it may have changed. Valid until the next take.
    std::span<const std::int32_t> takeParts();

    const std::uint32_t* pixels() const { return rgba.get(); } // R, G, B, A bytes per pixel
    std::int32_t width() const { return frameWidth; }
    std::int32_t height() const { return frameHeight; }

private:
    void convert(const doppler::RasterSurface& bitmap, const doppler::Rect& part);

    std::unique_ptr<std::uint32_t[]> rgba;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::vector<doppler::Rect> parts;
    bool all = true;
    std::vector<std::int32_t> flatParts;
};
