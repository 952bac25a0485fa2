// Pixel-exact drawing into a 32-bit buffer. Half circles come from an integer midpoint circle
// whose columns are computed for the buffer's rows alone, so off-screen parts cost nothing.
#include "rastersurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace doppler {

namespace {

// Resizing back and forth, as a window is dragged, reuses the allocation; a size below half of it
// gives the memory back, so that a huge window once shown does not stay resident for good.
template <typename T>
void fitAllocation(std::vector<T>& vector, std::size_t count)
{
    if (count < vector.capacity() / 2)
        std::vector<T>(count).swap(vector);
    else
        vector.resize(count);
}

} // namespace

bool RasterSurface::setSize(std::int32_t width, std::int32_t height)
{
    const std::int64_t w = std::max<std::int32_t>(width, 0);
    const std::int64_t h = std::max<std::int32_t>(height, 0);
    const std::int64_t count = w * h;
    try {
        if (count > MaxPixels)
            throw std::bad_alloc();
        fitAllocation(buffer, static_cast<std::size_t>(count));
        if (spans.empty() && count > 0)
            spans.resize(SpanCapacity);
    } catch (const std::bad_alloc&) {
        buffer = {};
        imageWidth = 0;
        imageHeight = 0;
        return false;
    }
    imageWidth = static_cast<std::int32_t>(w);
    imageHeight = static_cast<std::int32_t>(h);
    return true;
}

std::uint32_t RasterSurface::pixelAt(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= imageWidth || y >= imageHeight)
        return White;
    return buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(imageWidth) + static_cast<std::size_t>(x)];
}

void RasterSurface::fillRect(const Rect& rect)
{
    const std::int32_t left = std::clamp(rect.left, 0, imageWidth);
    const std::int32_t right = std::clamp(rect.right, 0, imageWidth);
    const std::int32_t top = std::clamp(rect.top, 0, imageHeight);
    const std::int32_t bottom = std::clamp(rect.bottom, 0, imageHeight);
    if (left >= right || top >= bottom)
        return;
    // White is all ones in every byte, so memset fills it at full speed.
    static_assert(White == 0xFFFFFFFFu);
    std::uint32_t* origin = buffer.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(imageWidth);
    if (left == 0 && right == imageWidth) {
        std::memset(origin, 0xFF, static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(imageWidth) * sizeof(std::uint32_t));
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    for (std::int32_t y = top; y < bottom; ++y)
        std::memset(origin + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(imageWidth) + left, 0xFF, rowBytes);
}

void RasterSurface::copyPicture(std::int32_t x, std::int32_t y, const Picture& picture)
{
    if (picture.isEmpty() || picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + picture.width, imageWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + picture.height, imageHeight);
    if (left >= right || top >= bottom)
        return;
    const auto count = static_cast<std::size_t>(right - left);
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* source = picture.pixels.data() + (row - y) * picture.width + (left - x);
        std::uint32_t* target = buffer.data() + row * imageWidth + left;
        std::copy_n(source, count, target);
    }
}

namespace {

// Largest s with s × s <= value, for 0 <= value <= 2^62: the floating-point estimate, corrected.
std::int64_t squareRootFloor(std::int64_t value)
{
    if (value <= 0)
        return 0;
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (s * s > value)
        --s;
    while ((s + 1) * (s + 1) <= value)
        ++s;
    return s;
}

// The midpoint circle of radius r >= 1 about the origin. Where |a| >= |b| it has one pixel a row:
// a = X(b), the largest x with x(x - 1) < r² - b², the pixel nearest the curve; the rest is its
// mirror image in the diagonal. So row b (0 <= b <= r) holds, besides the mirror images -a, the
// pixel a = X(b) when X(b) >= b, and every a <= b with X(a) = b, a run since X falls as a grows.
// Both together are one span: when X(b) > b, no a <= b has X(a) = b; when X(b) = b, the run
// holds b. r <= 2^31 keeps every product below 2^63.
class MidpointCircle {
public:
    explicit MidpointCircle(std::int64_t radius) : radiusSquared(radius * radius) {}

    // The a >= 0 of row b: [first, last], empty when first > last.
    std::pair<std::int64_t, std::int64_t> row(std::int64_t b) const
    {
        const std::int64_t x = column(b);
        if (x > b)
            return {x, x};
        return {firstBelow(b + 1), std::min(b, firstBelow(b) - 1)};
    }

private:
    std::int64_t column(std::int64_t b) const
    {
        const std::int64_t m = radiusSquared - b * b;
        const std::int64_t x = squareRootFloor(m); // x(x - 1) < m already; x + 1 may fit too
        return x * (x + 1) < m ? x + 1 : x;
    }

    // Smallest a with X(a) < k, for k >= 1: X(a) >= k exactly when a² < r² - k(k - 1).
    std::int64_t firstBelow(std::int64_t k) const
    {
        const std::int64_t radicand = radiusSquared - k * (k - 1) - 1;
        return radicand < 0 ? 0 : squareRootFloor(radicand) + 1;
    }

    std::int64_t radiusSquared;
};

// Colours the pixels of a row from left to right, both included, that lie in its width.
inline void fillRow(std::uint32_t* row, std::int64_t width, std::int64_t left, std::int64_t right, std::uint32_t colour)
{
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, width - 1);
    if (left > right)
        return;
    std::fill(row + left, row + right + 1, colour);
}

} // namespace

const RasterSurface::RowSpan* RasterSurface::cachedRows(std::int64_t radius)
{
    if (radius > MaxCachedRadius || spans.empty())
        return nullptr;
    auto& start = spanStart[static_cast<std::size_t>(radius)];
    if (start < 0) {
        const auto rows = static_cast<std::size_t>(radius) + 1;
        if (spansUsed + rows > spans.size()) {
            // Full: start again rather than keep track of which radii are still drawn.
            spanStart.fill(-1);
            spansUsed = 0;
        }
        const MidpointCircle circle(radius);
        for (std::size_t b = 0; b < rows; ++b) {
            const auto [first, last] = circle.row(static_cast<std::int64_t>(b));
            spans[spansUsed + b] = RowSpan{static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
        }
        start = static_cast<std::int32_t>(spansUsed);
        spansUsed += rows;
    }
    return spans.data() + start;
}

void RasterSurface::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    halfCircle(x, y, r, Black);
}

void RasterSurface::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r, std::uint32_t colour)
{
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    // A negative radius is the lower half: upward rows for the upper half, downward for the lower.
    // The centre's row belongs to both.
    const std::int64_t radius = r < 0 ? -std::int64_t{r} : r;
    const std::int64_t down = r < 0 ? 1 : -1;
    if (radius == 0 || cx + radius < 0 || cx - radius >= imageWidth)
        return;
    // Rows b from the centre's row that lie in the buffer: cy + down·b in [0, height).
    const std::int64_t first = std::max<std::int64_t>(0, down > 0 ? -cy : cy - (imageHeight - 1));
    const std::int64_t last = std::min(radius, down > 0 ? imageHeight - 1 - cy : cy);
    if (first > last)
        return;
    // Each row's start is kept as b moves, not worked out again: the cost of a front is its rows'.
    std::uint32_t* const pixels = buffer.data();
    const std::int64_t width = imageWidth;
    const std::int64_t step = down * width;
    std::int64_t rowStart = (cy + down * first) * width;
    // Most rows hold one pixel a side: two stores, not a fill loop's set-up.
    const auto drawRow = [&](std::int64_t from, std::int64_t to) {
        std::uint32_t* const row = pixels + rowStart;
        if (from == to) {
            if (static_cast<std::uint64_t>(cx + from) < static_cast<std::uint64_t>(width))
                row[cx + from] = colour;
            if (static_cast<std::uint64_t>(cx - from) < static_cast<std::uint64_t>(width))
                row[cx - from] = colour;
        } else if (from < to) {
            fillRow(row, width, cx + from, cx + to, colour);
            fillRow(row, width, cx - to, cx - from, colour);
        }
    };
    // The program draws a few radii again and again: their rows are worked out once.
    if (const RowSpan* rows = cachedRows(radius)) {
        for (std::int64_t b = first; b <= last; ++b, rowStart += step)
            drawRow(rows[b].first, rows[b].last);
        return;
    }
    const MidpointCircle circle(radius);
    for (std::int64_t b = first; b <= last; ++b, rowStart += step) {
        const auto [from, to] = circle.row(b);
        drawRow(from, to);
    }
}

} // namespace doppler
