// The off-screen bitmap: a 32-bit pixel buffer that draws exactly the same pixels on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drawingsurface.h"

namespace doppler {

inline constexpr std::uint32_t White = 0xFFFFFFFFu;
inline constexpr std::uint32_t Black = 0xFF000000u;

class RasterSurface final : public DrawingSurface {
public:
    bool setSize(std::int32_t width, std::int32_t height) override;
    void fillRect(const Rect& rect) override;
    void copyPicture(std::int32_t x, std::int32_t y, const Picture& picture) override;
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) override;
    // The same pixels in another colour: white takes a half circle away again.
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r, std::uint32_t colour);

    std::int32_t width() const { return imageWidth; }
    std::int32_t height() const { return imageHeight; }
    // Row after row, Width() pixels a row, 0xAARRGGBB (QImage::Format_RGB32 reads it as it is).
    const std::uint32_t* pixels() const { return buffer.data(); }
    std::uint32_t pixelAt(std::int32_t x, std::int32_t y) const;

    // Largest buffer we try to allocate, in pixels; beyond it setSize fails like a failed
    // allocation would.
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;

    // Radii up to this have their rows kept once worked out, in room for this many rows.
    static constexpr std::int64_t MaxCachedRadius = 1024;
    static constexpr std::size_t SpanCapacity = std::size_t{1} << 17;

private:
    // Columns a >= 0 of a row of a half circle, from its centre.
    struct RowSpan {
        std::int16_t first;
        std::int16_t last;
    };

    // The spans of the rows 0 to radius of the circle of that radius, or null if it is not kept.
    const RowSpan* cachedRows(std::int64_t radius);

    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::vector<std::uint32_t> buffer;
    // Kept rows: radius r's rows start at spanStart[r] in spans, or it is not kept when that is -1.
    // Had with the first buffer, so that drawing allocates nothing.
    std::vector<RowSpan> spans;
    std::size_t spansUsed = 0;
    std::array<std::int32_t, MaxCachedRadius + 1> spanStart = filledWithMinusOne();

    static constexpr std::array<std::int32_t, MaxCachedRadius + 1> filledWithMinusOne()
    {
        std::array<std::int32_t, MaxCachedRadius + 1> values{};
        values.fill(-1);
        return values;
    }
};

} // namespace doppler
