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
    // A one-pixel black half of the midpoint circle of radius |r| about (x, y): for r > 0 the upper
    // half, from its right end over the top to its left end, which is what every wave front is; for
    // r < 0 the lower half. Both take the pixels of the centre's row. Radius 0 draws nothing.
    virtual void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) = 0;
};

// Shows the off-screen bitmap as it is now, at once.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present() = 0;
};

} // namespace doppler
