// A picture to copy into the scene: 32-bit 0xAARRGGBB pixels, row after row.
#pragma once

#include <cstdint>
#include <vector>

namespace doppler {

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // Width × Height values

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace doppler
