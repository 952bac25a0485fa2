// Pixel-exact drawing into a 32-bit buffer. Arcs come from an integer midpoint circle whose
// visible part is computed from the buffer's edges, so off-screen parts cost nothing.
#include "rastersurface.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "wideint.h"

namespace doppler {

bool RasterSurface::SetSize(std::int32_t width, std::int32_t height)
{
    const std::int64_t w = std::max<std::int32_t>(width, 0);
    const std::int64_t h = std::max<std::int32_t>(height, 0);
    const std::int64_t count = w * h;
    try {
        if (count > MaxPixels)
            throw std::bad_alloc();
        // Never shrinks the allocation: resizing back and forth reuses it.
        Buffer.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        Buffer.clear();
        ImageWidth = 0;
        ImageHeight = 0;
        return false;
    }
    ImageWidth = static_cast<std::int32_t>(w);
    ImageHeight = static_cast<std::int32_t>(h);
    return true;
}

std::uint32_t RasterSurface::PixelAt(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= ImageWidth || y >= ImageHeight)
        return White;
    return Buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(ImageWidth) + static_cast<std::size_t>(x)];
}

void RasterSurface::FillRect(const Rect& rect)
{
    const std::int32_t left = std::clamp(rect.Left, 0, ImageWidth);
    const std::int32_t right = std::clamp(rect.Right, 0, ImageWidth);
    const std::int32_t top = std::clamp(rect.Top, 0, ImageHeight);
    const std::int32_t bottom = std::clamp(rect.Bottom, 0, ImageHeight);
    if (left >= right || top >= bottom)
        return;
    const auto rowLength = static_cast<std::size_t>(right - left);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint32_t* row = Buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(ImageWidth) + left;
        std::fill_n(row, rowLength, White);
    }
}

void RasterSurface::CopyPicture(std::int32_t x, std::int32_t y, const Picture& picture)
{
    if (picture.IsEmpty() || picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        return;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + picture.Width, ImageWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + picture.Height, ImageHeight);
    if (left >= right || top >= bottom)
        return;
    const auto count = static_cast<std::size_t>(right - left);
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::uint32_t* source = picture.Pixels.data() + (row - y) * picture.Width + (left - x);
        std::uint32_t* target = Buffer.data() + row * ImageWidth + left;
        std::copy_n(source, count, target);
    }
}

namespace {

constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 40;

std::int64_t ClampCoordinate(std::int64_t v)
{
    return std::clamp(v, -CoordinateLimit, CoordinateLimit);
}

// Largest s with s × s <= value, for 0 <= value < 2^100.
Int128 ISqrt(Int128 value)
{
    if (value <= 0)
        return 0;
    auto s = static_cast<Int128>(std::sqrt(static_cast<double>(value)));
    while (s * s > value)
        --s;
    while ((s + 1) * (s + 1) <= value)
        ++s;
    return s;
}

// The midpoint circle, one octant: for 0 <= y <= LastRow, the pixel column is
// X(y) = max { x : x (x - 1) < r² - y² }, i.e. the x nearest the true circle.
struct Octant {
    Int128 RadiusSquared;

    // Smallest y at which X(y) < k, i.e. the y from which X(y) >= k no longer holds.
    Int128 FirstRowBelow(Int128 k) const
    {
        if (k <= 0)
            return Int128{1} << 100; // X(y) >= 0 always holds
        const Int128 radicand = RadiusSquared - k * (k - 1) - 1;
        if (radicand < 0)
            return 0;
        return ISqrt(radicand) + 1;
    }

    Int128 Column(Int128 y) const
    {
        const Int128 m = RadiusSquared - y * y;
        Int128 x = ISqrt(m);
        while ((x + 1) * x < m)
            ++x;
        while (x > 0 && x * (x - 1) >= m)
            --x;
        return x;
    }

    // Last y with y <= X(y): 2y² - y < r².
    Int128 LastRow() const
    {
        Int128 y = ISqrt(RadiusSquared / 2);
        while (2 * (y + 1) * (y + 1) - (y + 1) < RadiusSquared)
            ++y;
        while (y > 0 && 2 * y * y - y >= RadiusSquared)
            --y;
        return y;
    }
};

struct Vector {
    Int128 X;
    Int128 Y; // upward, as angles are counted
};

Int128 Cross(const Vector& a, const Vector& b)
{
    return a.X * b.Y - a.Y * b.X;
}

Int128 Dot(const Vector& a, const Vector& b)
{
    return a.X * b.X + a.Y * b.Y;
}

// Which directions lie on the counterclockwise sweep from Start to End, both ends included.
class Sweep {
public:
    Sweep(Vector start, Vector end)
        : Start(start), End(end)
    {
        if (Start.X == 0 && Start.Y == 0)
            Start = Vector{1, 0};
        if (End.X == 0 && End.Y == 0)
            End = Vector{1, 0};
        FullCircle = Cross(Start, End) == 0 && Dot(Start, End) > 0;
        EndHalf = Half(End);
    }

    bool Contains(const Vector& p) const
    {
        if (FullCircle)
            return true;
        const int half = Half(p);
        if (half != EndHalf)
            return half < EndHalf;
        return Cross(p, End) >= 0;
    }

private:
    // 0 for angles from Start in [0, π), 1 for [π, 2π).
    int Half(const Vector& v) const
    {
        const Int128 cross = Cross(Start, v);
        return cross > 0 || (cross == 0 && Dot(Start, v) > 0) ? 0 : 1;
    }

    Vector Start;
    Vector End;
    bool FullCircle = false;
    int EndHalf = 0;
};

} // namespace

void RasterSurface::Arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4)
{
    x1 = ClampCoordinate(x1);
    y1 = ClampCoordinate(y1);
    x2 = ClampCoordinate(x2);
    y2 = ClampCoordinate(y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const std::int64_t diameter = std::min(x2 - x1, y2 - y1);
    if (diameter <= 0 || ImageWidth == 0 || ImageHeight == 0)
        return;
    const Int128 cx = (Int128{x1} + x2) / 2;
    const Int128 cy = (Int128{y1} + y2) / 2;
    const Int128 r = diameter / 2;
    const Sweep sweep(Vector{ClampCoordinate(x3) - cx, cy - ClampCoordinate(y3)},
                      Vector{ClampCoordinate(x4) - cx, cy - ClampCoordinate(y4)});

    const Octant octant{r * r};
    const Int128 lastRow = octant.LastRow();
    const Int128 width = ImageWidth;
    const Int128 height = ImageHeight;

    // Each octant is (cx + sx·a, cy + sy·b) with (a, b) = (X(y), y) or, swapped, (y, X(y)).
    for (int swapped = 0; swapped < 2; ++swapped) {
        for (int sx = -1; sx <= 1; sx += 2) {
            for (int sy = -1; sy <= 1; sy += 2) {
                // The coordinate that y runs along, and the one that X(y) gives.
                const Int128 rowCentre = swapped ? cx : cy;
                const Int128 rowLimit = swapped ? width : height;
                const int rowSign = swapped ? sx : sy;
                const Int128 colCentre = swapped ? cy : cx;
                const Int128 colLimit = swapped ? height : width;
                const int colSign = swapped ? sy : sx;

                // rowCentre + rowSign·y in [0, rowLimit)
                Int128 first = 0;
                Int128 last = lastRow;
                if (rowSign > 0) {
                    first = std::max(first, -rowCentre);
                    last = std::min(last, rowLimit - 1 - rowCentre);
                } else {
                    first = std::max(first, rowCentre - (rowLimit - 1));
                    last = std::min(last, rowCentre);
                }
                // colCentre + colSign·X(y) in [0, colLimit): X(y) in [low, high]
                const Int128 low = colSign > 0 ? -colCentre : colCentre - (colLimit - 1);
                const Int128 high = colSign > 0 ? colLimit - 1 - colCentre : colCentre;
                if (high < 0)
                    continue;
                last = std::min(last, octant.FirstRowBelow(low) - 1);
                first = std::max(first, octant.FirstRowBelow(high + 1));
                if (first > last)
                    continue;

                Int128 x = octant.Column(first);
                Int128 slack = octant.RadiusSquared - first * first - x * (x - 1); // > 0
                for (Int128 y = first; y <= last; ++y) {
                    if (y > first) {
                        slack -= 2 * y - 1;
                        while (slack <= 0) {
                            slack += 2 * (x - 1);
                            --x;
                        }
                    }
                    const Int128 a = swapped ? y : x;
                    const Int128 b = swapped ? x : y;
                    const Int128 px = cx + sx * a;
                    const Int128 py = cy + sy * b;
                    if (px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    if (!sweep.Contains(Vector{sx * a, -sy * b}))
                        continue;
                    Buffer[static_cast<std::size_t>(py * width + px)] = Black;
                }
            }
        }
    }
}

} // namespace doppler
