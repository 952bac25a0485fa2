// Little-endian fields read byte by byte; every offset and size is checked against the file's
// length before it is used, so a hostile file can only give an empty picture.
#include "bmpreader.h"

namespace doppler {

namespace {

// Bounding both sides at 16384 keeps the later products small: a row takes at most 65536 bytes and
// a picture at most 2^28 pixels.
constexpr std::int64_t LargestSide = 1 << 14; // far beyond any picture of the program

std::uint32_t read32(const std::uint8_t* at)
{
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

std::uint16_t read16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t opaque(std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    return 0xFF000000u | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

} // namespace

Picture readBmp(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::size_t FileHeader = 14;
    constexpr std::size_t InfoHeader = 40;
    // The 54 bytes required here cover every fixed header field read below, so those reads need no
    // check of their own.
    if (bytes == nullptr || size < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const std::uint32_t pixelOffset = read32(bytes + 10);
    const std::uint8_t* info = bytes + FileHeader;
    const std::uint32_t infoSize = read32(info);
    const auto width = static_cast<std::int32_t>(read32(info + 4));
    const auto storedHeight = static_cast<std::int32_t>(read32(info + 8));
    const std::uint16_t bitsPerPixel = read16(info + 14);
    const std::uint32_t compression = read32(info + 16);
    std::uint32_t paletteEntries = read32(info + 32);
    const bool topDown = storedHeight < 0;
    // Widened before the negation, because the lowest 32-bit height has no positive counterpart in
    // 32 bits; the side limit then rejects it.
    const std::int64_t height = topDown ? -std::int64_t{storedHeight} : storedHeight;
    if (infoSize < InfoHeader || compression != 0 || width <= 0 || height <= 0 || width > LargestSide
        || height > LargestSide || (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return {};

    // A count of zero stands for the full palette of an 8-bit picture.
    if (bitsPerPixel == 8 && paletteEntries == 0)
        paletteEntries = 256;
    // The palette follows the header's stated size, which may exceed 40 bytes. Summing in 64 bits
    // keeps a huge stated size from wrapping past the checks.
    const std::uint64_t paletteStart = FileHeader + std::uint64_t{infoSize};
    const std::uint64_t paletteEnd = paletteStart + (bitsPerPixel == 8 ? std::uint64_t{paletteEntries} * 4 : 0);
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes for 9 of pixels.
    const std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t pixelEnd = std::uint64_t{pixelOffset} + stride * std::uint64_t(height);
    if (paletteEntries > 256 || paletteEnd > size || pixelOffset < paletteEnd || pixelEnd > size)
        return {};

    Picture picture;
    picture.width = width;
    picture.height = static_cast<std::int32_t>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int64_t row = 0; row < height; ++row) {
        // The result is always top-down: in a bottom-up file of height 3, stored row 0 lands on y
        // = 2.
        const std::int64_t y = topDown ? row : height - 1 - row;
        const std::uint8_t* in = bytes + pixelOffset + stride * std::uint64_t(row);
        std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            if (bitsPerPixel == 8) {
                // An index past the palette shows black, as a palette lookup with nothing there would.
                const std::uint8_t index = in[x];
                const std::uint8_t* entry = bytes + paletteStart + std::uint64_t{index} * 4;
                out[x] = index < paletteEntries ? opaque(entry[0], entry[1], entry[2]) : opaque(0, 0, 0);
            } else {
                // Steps 3 or 4 bytes a pixel; a fourth byte is ignored, so stored alpha has no
                // effect.
                const std::uint8_t* pixel = in + static_cast<std::size_t>(x) * (bitsPerPixel / 8u);
                out[x] = opaque(pixel[0], pixel[1], pixel[2]);
            }
        }
    }
    return picture;
}

} // namespace doppler
