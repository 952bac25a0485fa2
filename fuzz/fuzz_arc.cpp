// Fuzzes the raster's arcs: any centre in the 32-bit range (or any 64-bit rectangle), radii of 0 to
// 10 000, any start and end points, on buffers of up to 255 × 255 pixels. Every write must stay
// inside the buffer (AddressSanitizer watches that), every pixel drawn must lie on the circle, and
// the work for one arc must be bounded by the buffer's size, however large or far the circle. A
// circle's upper half drawn as such must match the general arc.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "rastersurface.h"

// rastersurface.cpp is built here with clang's execution counters (-fprofile-instr-generate):
// their sum grows by the number of blocks the raster ran, which measures the work of one arc
// without any hook in the raster itself. Defining the runtime hook keeps it from writing a
// profile file at exit.
extern "C" {
char* __llvm_profile_begin_counters(void);
char* __llvm_profile_end_counters(void);
int __llvm_profile_runtime = 0;
}

namespace {

using Int128 = __int128;

constexpr std::int64_t MaxRadius = 10'000;
constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 40; // where the raster clamps

// Blocks the raster may run for one arc. Each of the 8 octants walks rows of the buffer (the
// height for four of them, the width for the others), and a row costs a handful of blocks, so the
// work is linear in the buffer's size whatever the circle's size or place; setting up the octants
// is a fixed cost. An arc that walked its whole radius, off-screen rows included, goes far beyond.
constexpr std::uint64_t WorkPerRow = 16;
constexpr std::uint64_t WorkFixed = 4096;

std::uint64_t workBound(std::int32_t width, std::int32_t height)
{
    return WorkFixed + WorkPerRow * 4 * static_cast<std::uint64_t>(width + height);
}

std::uint64_t rasterWork()
{
    std::uint64_t total = 0;
    for (const char* p = __llvm_profile_begin_counters(); p < __llvm_profile_end_counters(); p += sizeof total) {
        std::uint64_t count = 0;
        std::memcpy(&count, p, sizeof count);
        total += count;
    }
    return total;
}

// Reads the fuzzer's bytes as little-endian values, zeros once they run out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), Size(size) {}

    std::uint64_t bits(int bytes)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{next()} << (8 * i);
        return value;
    }
    std::int64_t Int64() { return static_cast<std::int64_t>(bits(8)); }
    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits(4))); }
    std::int16_t Int16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits(2))); }
    std::int8_t Int8() { return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits(1))); }

private:
    std::uint8_t next() { return position < Size ? data[position++] : 0; }

    const std::uint8_t* data;
    std::size_t Size;
    std::size_t position = 0;
};

[[noreturn]] void fail(const std::string& what)
{
    std::fputs(("arc raster: " + what + "\n").c_str(), stderr);
    std::abort();
}

std::int64_t clamp(std::int64_t v)
{
    return v < -CoordinateLimit ? -CoordinateLimit : v > CoordinateLimit ? CoordinateLimit : v;
}

// The circle the raster promises is the largest one centred in the clamped rectangle. In doubled
// coordinates its centre is (x1 + x2, y1 + y2) and its diameter the shorter side; every pixel
// drawn lies within 2 pixels of it (the raster's centre and radius are whole pixels, each at most
// half a pixel off, and the midpoint rule picks the pixel nearest the curve). The scan is left out
// of the fuzzer's coverage: it is the check, not the code under test.
__attribute__((no_sanitize("coverage")))
void checkPixelsOnTheCircle(const doppler::RasterSurface& raster, std::int64_t x1, std::int64_t y1,
                            std::int64_t x2, std::int64_t y2)
{
    x1 = clamp(x1);
    y1 = clamp(y1);
    x2 = clamp(x2);
    y2 = clamp(y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const Int128 diameter = std::min(x2 - x1, y2 - y1);
    const Int128 inner = diameter > 4 ? diameter - 4 : 0;
    const Int128 outer = diameter + 4;
    const std::int32_t width = raster.width();
    const std::uint32_t* pixels = raster.pixels();
    for (std::int64_t i = 0, count = std::int64_t{width} * raster.height(); i < count; ++i) {
        if (pixels[i] == doppler::White)
            continue;
        if (pixels[i] != doppler::Black)
            fail("a pixel neither white nor black");
        if (diameter <= 0)
            fail("an empty rectangle left a mark");
        const std::int64_t x = i % width;
        const std::int64_t y = i / width;
        const Int128 dx = 2 * Int128{x} - (Int128{x1} + x2);
        const Int128 dy = 2 * Int128{y} - (Int128{y1} + y2);
        const Int128 distanceSquared = dx * dx + dy * dy;
        if (distanceSquared < inner * inner || distanceSquared > outer * outer)
            fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " off the circle");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const auto width = static_cast<std::int32_t>(in.bits(1));
    const auto height = static_cast<std::int32_t>(in.bits(1));
    const auto mode = static_cast<unsigned>(in.bits(1));
    const bool centreNearBuffer = (mode & 1) != 0; // else anywhere in the 32-bit range
    const bool ellipse = (mode & 2) != 0;          // else a square bounding box
    const bool rawRectangle = (mode & 4) != 0;     // any 64-bit corners instead
    const bool pointsNearCentre = (mode & 8) != 0; // else any 64-bit start and end points

    const std::int64_t cx = centreNearBuffer ? in.Int16() : in.Int32();
    const std::int64_t cy = centreNearBuffer ? in.Int16() : in.Int32();
    const auto rx = static_cast<std::int64_t>(in.bits(2) % (MaxRadius + 1));
    const std::int64_t ry = ellipse ? static_cast<std::int64_t>(in.bits(2) % (MaxRadius + 1)) : rx;
    std::int64_t x1 = cx - rx, y1 = cy - ry, x2 = cx + rx, y2 = cy + ry;
    if (rawRectangle) {
        x1 = in.Int64();
        y1 = in.Int64();
        x2 = in.Int64();
        y2 = in.Int64();
    }
    std::int64_t x3, y3, x4, y4;
    if (pointsNearCentre) {
        x3 = cx + in.Int8();
        y3 = cy + in.Int8();
        x4 = cx + in.Int8();
        y4 = cy + in.Int8();
    } else {
        x3 = in.Int64();
        y3 = in.Int64();
        x4 = in.Int64();
        y4 = in.Int64();
    }

    doppler::RasterSurface raster;
    if (!raster.setSize(width, height) || raster.width() != width || raster.height() != height)
        fail("a small buffer could not be had");
    raster.fillRect(doppler::Rect{0, 0, width, height});

    const std::uint64_t before = rasterWork();
    raster.arc(x1, y1, x2, y2, x3, y3, x4, y4);
    const std::uint64_t work = rasterWork() - before;
    const std::uint64_t bound = workBound(width, height);
    if (work > bound)
        fail("work " + std::to_string(work) + " beyond " + std::to_string(bound) + " for a " +
             std::to_string(width) + " x " + std::to_string(height) + " buffer");

    checkPixelsOnTheCircle(raster, x1, y1, x2, y2);

    // A caller that says "upper half" gets exactly what the general arc draws for those points.
    if (!ellipse && !rawRectangle) {
        doppler::RasterSurface arc;
        doppler::RasterSurface half;
        arc.setSize(width, height);
        half.setSize(width, height);
        arc.fillRect(doppler::Rect{0, 0, width, height});
        half.fillRect(doppler::Rect{0, 0, width, height});
        arc.arc(cx - rx, cy - rx, cx + rx, cy + rx, cx + rx, cy, cx - rx, cy);
        half.halfCircle(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), static_cast<std::int32_t>(rx));
        const auto bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (bytes != 0 && std::memcmp(arc.pixels(), half.pixels(), bytes) != 0)
            fail("the upper half circle differs from the arc through the same points");
    }
    return 0;
}
