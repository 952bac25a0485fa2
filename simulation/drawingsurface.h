// What composing a frame needs of the off-screen bitmap, and how a finished frame is shown.
#pragma once

#include <cstdint>

#include "picture.h"

namespace doppler {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;  // exclusive
    std::int32_t bottom = 0; // exclusive
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Resizes to width × height pixels. Returns false when the pixels cannot be had; the
    // surface is then empty (0 × 0) and drawing on it does nothing.
    virtual bool setSize(std::int32_t width, std::int32_t height) = 0;
    // Fills the rectangle with the white brush.
    virtual void fillRect(const Rect& rect) = 0;
    // Copies the picture opaque, its top-left corner at (x, y), at its own size.
    virtual void copyPicture(std::int32_t x, std::int32_t y, const Picture& picture) = 0;
    // A one-pixel black arc of the ellipse inscribed in (x1, y1)–(x2, y2), running counterclockwise
    // on screen from the ray through (x3, y3) to the ray through (x4, y4).
    // Coordinates are 64-bit so that x ± r never wraps for any 32-bit centre and radius.
    virtual void arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4) = 0;
    // The upper half of the circle of radius r about (x, y), from its right end over the top to its
    // left end: what every wave front is. The same pixels as that Arc call; a surface that can
    // draw it faster, knowing it is the upper half, does so.
    virtual void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
    {
        const std::int64_t cx = x;
        const std::int64_t cy = y;
        const std::int64_t radius = r;
        arc(cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, cx - radius, cy);
    }
};

// Shows the off-screen bitmap as it is now, at once.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present() = 0;
};

} // namespace doppler
