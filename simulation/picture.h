// A picture to copy into the scene: 32-bit 0xAARRGGBB pixels, row after row.
#pragma once

#include <cstdint>
#include <vector>

namespace doppler {

struct Picture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels; // Width × Height values

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
};

} // namespace doppler
