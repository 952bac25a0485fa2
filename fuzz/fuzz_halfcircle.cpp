// Fuzzes the raster's half circles: any centre and radius in the 32-bit range, or near the buffer,
// on buffers of up to 255 × 255 pixels. Every write must stay inside the buffer (AddressSanitizer
// watches that), the pixels drawn must be exactly those a slow pixel-by-pixel statement of the
// midpoint rule picks, and the work for one half circle must be bounded by the buffer's height
// (and, for the small radii whose rows are kept, the radius), however large or far the circle.
// Drawn again through the change tracker, it must give the same pixels, all inside the parts the
// tracker calls changed, and a clear must whiten them all again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "changetracker.h"
#include "rastersurface.h"

// rastersurface.cpp is built here with clang's execution counters (-fprofile-instr-generate):
// their sum grows by the number of blocks the raster ran, which measures the work of one half
// circle without any hook in the raster itself. Defining the runtime hook keeps it from writing a
// profile file at exit.
extern "C" {
char* __llvm_profile_begin_counters(void);
char* __llvm_profile_end_counters(void);
int __llvm_profile_runtime = 0;
}

namespace {

__extension__ typedef __int128 Wide;

// Blocks the raster may run for one half circle: it visits only the buffer's rows, each costing a
// handful of blocks (square roots corrected by a step or two, a few spans), plus a fixed cost, and
// the first time a small radius is drawn it works out all of that radius's rows once, to keep. A
// large half circle that walked its whole radius, off-screen rows included, goes far beyond.
constexpr std::uint64_t WorkPerRow = 64;
constexpr std::uint64_t WorkFixed = 256;

std::uint64_t workBound(std::int32_t height, std::int32_t r)
{
    const std::int64_t radius = r < 0 ? -std::int64_t{r} : r;
    const std::int64_t keptRows = radius <= doppler::RasterSurface::MaxCachedRadius ? radius + 1 : 0;
    return WorkFixed + WorkPerRow * (static_cast<std::uint64_t>(height) + static_cast<std::uint64_t>(keptRows));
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
    Reader(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}

    std::uint64_t bits(int bytes)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{next()} << (8 * i);
        return value;
    }
    std::int32_t int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits(4))); }
    std::int16_t int16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits(2))); }

private:
    std::uint8_t next() { return position < size ? data[position++] : 0; }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

[[noreturn]] void fail(const std::string& what)
{
    std::fputs(("half circle raster: " + what + "\n").c_str(), stderr);
    std::abort();
}

// The midpoint rule, pixel by pixel: (x, y) is on the half circle when it is on the drawn side of
// the centre's row and, folded into the octant a >= b >= 0, a is the column nearest the circle at
// row b: a(a - 1) < r² - b² <= a(a + 1). Left out of the fuzzer's coverage: it is the check, not
// the code under test.
__attribute__((no_sanitize("coverage")))
bool onHalfCircle(std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy, std::int64_t r)
{
    const std::int64_t dy = y - cy;
    if (r == 0 || (r > 0 ? dy > 0 : dy < 0))
        return false;
    const std::int64_t dx = x - cx;
    const Wide ax = dx < 0 ? -Wide{dx} : Wide{dx};
    const Wide ay = dy < 0 ? -Wide{dy} : Wide{dy};
    const Wide a = ax > ay ? ax : ay;
    const Wide b = ax > ay ? ay : ax;
    const Wide rest = Wide{r} * r - b * b;
    return a * (a - 1) < rest && rest <= a * (a + 1);
}

__attribute__((no_sanitize("coverage")))
void checkPixels(const doppler::RasterSurface& raster, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    const std::uint32_t* pixels = raster.pixels();
    for (std::int32_t y = 0; y < raster.height(); ++y)
        for (std::int32_t x = 0; x < raster.width(); ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width()) +
                                               static_cast<std::size_t>(x)];
            if (pixel != doppler::White && pixel != doppler::Black)
                fail("a pixel neither white nor black");
            if ((pixel == doppler::Black) != onHalfCircle(x, y, cx, cy, r))
                fail("pixel " + std::to_string(x) + "," + std::to_string(y) +
                     (pixel == doppler::Black ? " drawn off" : " missing from") + " the half circle about " +
                     std::to_string(cx) + "," + std::to_string(cy) + " of radius " + std::to_string(r));
        }
}

__attribute__((no_sanitize("coverage")))
void checkTracked(const doppler::RasterSurface& direct, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    const std::int32_t width = direct.width();
    const std::int32_t height = direct.height();
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    tracker.setSize(width, height);
    tracker.fillRect(doppler::Rect{0, 0, width, height});
    (void)tracker.takeChanged();
    tracker.halfCircle(cx, cy, r);
    const auto changed = tracker.takeChanged();
    if (!changed)
        fail("the tracker lost count of the screen");
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (count > 0 && std::memcmp(raster.pixels(), direct.pixels(), count * sizeof(std::uint32_t)) != 0)
        fail("other pixels drawn through the tracker");
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            if (raster.pixelAt(x, y) != doppler::Black)
                continue;
            bool inside = false;
            for (const doppler::Rect& part : *changed)
                inside = inside || (x >= part.left && x < part.right && y >= part.top && y < part.bottom);
            if (!inside)
                fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " drawn outside the changed parts");
        }
    tracker.fillRect(doppler::Rect{0, 0, width, height});
    for (std::size_t i = 0; i < count; ++i)
        if (raster.pixels()[i] != doppler::White)
            fail("a pixel left after the tracker's clear");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const auto width = static_cast<std::int32_t>(in.bits(1));
    const auto height = static_cast<std::int32_t>(in.bits(1));
    const auto mode = static_cast<unsigned>(in.bits(1));
    const bool centreNearBuffer = (mode & 1) != 0; // else anywhere in the 32-bit range
    const bool smallRadius = (mode & 2) != 0;      // else any 32-bit radius
    const std::int32_t cx = centreNearBuffer ? in.int16() : in.int32();
    const std::int32_t cy = centreNearBuffer ? in.int16() : in.int32();
    const std::int32_t r = smallRadius ? in.int16() : in.int32();

    doppler::RasterSurface raster;
    if (!raster.setSize(width, height) || raster.width() != width || raster.height() != height)
        fail("a small buffer could not be had");
    raster.fillRect(doppler::Rect{0, 0, width, height});

    const std::uint64_t before = rasterWork();
    raster.halfCircle(cx, cy, r);
    const std::uint64_t work = rasterWork() - before;
    const std::uint64_t bound = workBound(height, r);
    if (work > bound)
        fail("work " + std::to_string(work) + " beyond " + std::to_string(bound) + " for a " +
             std::to_string(width) + " x " + std::to_string(height) + " buffer");

    checkPixels(raster, cx, cy, r);
    checkTracked(raster, cx, cy, r);
    return 0;
}
