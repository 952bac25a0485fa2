// Reads the duck pictures from the bytes of a Windows bitmap file, so that every view (and every
// test) gets exactly the same pixels without a toolkit's image loader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture.h"

namespace doppler {

// An uncompressed bitmap of 8 bits per pixel with a palette, or of 24 or 32 bits per pixel, stored
// bottom-up or top-down, as opaque 0xFFRRGGBB pixels. Anything else, or a file cut short or
// claiming more than it holds, gives an empty picture.
Picture readBmp(const std::uint8_t* bytes, std::size_t size);

} // namespace doppler
