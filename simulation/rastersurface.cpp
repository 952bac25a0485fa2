// Pixel-exact drawing into a 32-bit buffer. Arcs come from an integer midpoint circle whose
// visible part is computed from the buffer's edges, so off-screen parts cost nothing.
#include "rastersurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "wideint.h"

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
        // One column per row an arc can show, for the longer side; capped, since a longer run
        // simply walks octant by octant.
        fitAllocation(columns, static_cast<std::size_t>(std::min<std::int64_t>(std::max(w, h) + 2, MaxColumnRows)));
    } catch (const std::bad_alloc&) {
        buffer = {};
        columns = {};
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

constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 40;

std::int64_t clampCoordinate(std::int64_t v)
{
    return std::clamp(v, -CoordinateLimit, CoordinateLimit);
}

// Largest s with s × s <= value, corrected from the floating-point estimate.
template <typename Int>
Int sqrtFloor(Int value)
{
    auto s = static_cast<Int>(std::sqrt(static_cast<double>(value)));
    while (s * s > value)
        --s;
    while ((s + 1) * (s + 1) <= value)
        ++s;
    return s;
}

// Largest s with s × s <= value, for 0 <= value < 2^100.
Int128 isqrt(Int128 value)
{
    if (value <= 0)
        return 0;
    // The usual case, in native 64-bit arithmetic: 128-bit conversions are library calls.
    if (value < (Int128{1} << 62))
        return sqrtFloor(static_cast<std::int64_t>(value));
    return sqrtFloor(value);
}

// The midpoint circle, one octant: for 0 <= y <= LastRow, the pixel column is
// X(y) = max { x : x (x - 1) < r² - y² }, i.e. the x nearest the true circle.
struct Octant {
    Int128 radiusSquared;

    // Smallest y at which X(y) < k, i.e. the y from which X(y) >= k no longer holds.
    Int128 firstRowBelow(Int128 k) const
    {
        if (k <= 0)
            return Int128{1} << 100; // X(y) >= 0 always holds
        const Int128 radicand = radiusSquared - k * (k - 1) - 1;
        if (radicand < 0)
            return 0;
        return isqrt(radicand) + 1;
    }

    Int128 column(Int128 y) const
    {
        const Int128 m = radiusSquared - y * y;
        Int128 x = isqrt(m);
        while ((x + 1) * x < m)
            ++x;
        while (x > 0 && x * (x - 1) >= m)
            --x;
        return x;
    }

    // Last y with y <= X(y): 2y² - y < r².
    Int128 lastRow() const
    {
        Int128 y = isqrt(radiusSquared / 2);
        while (2 * (y + 1) * (y + 1) - (y + 1) < radiusSquared)
            ++y;
        while (y > 0 && 2 * y * y - y >= radiusSquared)
            --y;
        return y;
    }
};

struct Vector {
    Int128 X;
    Int128 Y; // upward, as angles are counted
};

Int128 cross(const Vector& a, const Vector& b)
{
    return a.X * b.Y - a.Y * b.X;
}

Int128 dot(const Vector& a, const Vector& b)
{
    return a.X * b.X + a.Y * b.Y;
}

// Which directions lie on the counterclockwise sweep from Start to End, both ends included.
class Sweep {
public:
    Sweep(Vector startRay, Vector endRay)
        : start(startRay), end(endRay)
    {
        if (start.X == 0 && start.Y == 0)
            start = Vector{1, 0};
        if (end.X == 0 && end.Y == 0)
            end = Vector{1, 0};
        fullCircle = cross(start, end) == 0 && dot(start, end) > 0;
        endHalf = half(end);
    }

    bool contains(const Vector& p) const
    {
        if (fullCircle)
            return true;
        const int side = half(p);
        if (side != endHalf)
            return side < endHalf;
        return cross(p, end) >= 0;
    }

private:
    // 0 for angles from Start in [0, π), 1 for [π, 2π).
    int half(const Vector& v) const
    {
        const Int128 turn = cross(start, v);
        return turn > 0 || (turn == 0 && dot(start, v) > 0) ? 0 : 1;
    }

    Vector start;
    Vector end;
    bool fullCircle = false;
    int endHalf = 0;
};

} // namespace

namespace {

// How much of one octant the sweep takes: all of it, none of it, or it must ask pixel by pixel.
// Only the sweep's two rays can split an octant, so when neither lies strictly inside it, every
// pixel strictly inside shares the answer of the octant's middle direction.
enum class Coverage { All, None, PerPixel };

int sign(Int128 v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool strictlyBetween(const Vector& u, const Vector& v, const Vector& w)
{
    const int turn = sign(cross(u, v));
    return turn != 0 && sign(cross(u, w)) == turn && sign(cross(w, v)) == turn;
}

// Plots one octant's visible rows. y runs along one buffer axis, X(y) gives the other.
struct OctantWalk {
    const Sweep* arcSweep;
    std::uint32_t* pixels;
    std::int64_t stride;
    std::int64_t rowOrigin;
    std::int64_t colOrigin;
    std::int64_t rowCount;
    std::int64_t colCount;
    int rowSign;
    int colSign;
    int sx;
    int sy;

    template <bool Swapped, bool AskEachPixel>
    void run(std::int64_t firstRow, std::int64_t lastRow, std::int64_t x, std::int64_t slack) const
    {
        for (std::int64_t y = firstRow; y <= lastRow; ++y) {
            if (y > firstRow) {
                slack -= 2 * y - 1;
                // Within an octant X(y) falls by at most one a row: a select, not a branch that
                // the processor would guess wrong half the time.
                const bool down = slack <= 0;
                slack += down ? 2 * (x - 1) : 0;
                x -= down ? 1 : 0;
                while (slack <= 0) {
                    slack += 2 * (x - 1);
                    --x;
                }
            }
            plotPixel<Swapped, AskEachPixel>(y, x);
        }
    }

    // The same pixels from columns worked out beforehand (columns[y] is X(y)): no row waits on the
    // one before, which the stepping above must.
    template <bool Swapped, bool AskEachPixel>
    void plot(std::int64_t firstRow, std::int64_t lastRow, const std::int64_t* columns) const
    {
        for (std::int64_t y = firstRow; y <= lastRow; ++y)
            plotPixel<Swapped, AskEachPixel>(y, columns[y]);
    }

    // The pixel of row y, whose circle column is x.
    template <bool Swapped, bool AskEachPixel>
    void plotPixel(std::int64_t y, std::int64_t x) const
    {
        const std::int64_t along = rowOrigin + rowSign * y;
        const std::int64_t across = colOrigin + colSign * x;
        // The visible rows are computed beforehand; this only guards the buffer.
        if (static_cast<std::uint64_t>(across) >= static_cast<std::uint64_t>(colCount) ||
            static_cast<std::uint64_t>(along) >= static_cast<std::uint64_t>(rowCount))
            return;
        // Edge pixels belong to two octants: only they need the exact test in a covered one.
        if ((AskEachPixel || y == 0 || y == x) &&
            !arcSweep->contains(Swapped ? Vector{sx * y, -sy * x} : Vector{sx * x, -sy * y}))
            return;
        const std::int64_t px = Swapped ? along : across;
        const std::int64_t py = Swapped ? across : along;
        pixels[py * stride + px] = Black;
    }
};

// One octant's part of an arc: its visible rows and how much of it the sweep takes.
struct OctantPlan {
    OctantWalk walk;
    std::int64_t firstRow;
    std::int64_t lastRow;
    bool Swapped;
    bool AskEachPixel;

    // Calls draw.template operator()<Swapped, AskEachPixel>() with this plan's two flags.
    template <typename Draw>
    void withFlags(Draw&& draw) const
    {
        if (Swapped)
            AskEachPixel ? draw.template operator()<true, true>() : draw.template operator()<true, false>();
        else
            AskEachPixel ? draw.template operator()<false, true>() : draw.template operator()<false, false>();
    }
};

// The first step of an arc: which rows of which octants to plot, and whether each pixel must be
// asked. Each octant is (cx + sx·a, cy + sy·b) with (a, b) = (X(y), y) or, swapped, (y, X(y)).
struct ArcPlanner {
    const Sweep& arcSweep;
    Vector startRay;
    Vector endRay;
    bool upperHalf; // the caller says so: the sweep need not be asked per octant
    Int128 cx;
    Int128 cy;
    Octant circle;
    Int128 lastRow;
    std::uint32_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::array<OctantPlan, 16> plans{};
    std::size_t count = 0;

    void planOctants()
    {
        for (const bool swapped : {false, true})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1})
                    planOctant(swapped, sx, sy);
    }

    Coverage coverageOf(bool swapped, int sx, int sy) const
    {
        if (upperHalf)
            return sy < 0 ? Coverage::All : Coverage::None;
        // Directions (upward y) of the octant's two edges and its middle.
        const Vector axis = swapped ? Vector{0, -sy} : Vector{sx, 0};
        const Vector diagonal{sx, -sy};
        const Vector middle = swapped ? Vector{sx, -2 * sy} : Vector{2 * sx, -sy};
        if (strictlyBetween(axis, diagonal, startRay) || strictlyBetween(axis, diagonal, endRay))
            return Coverage::PerPixel;
        return arcSweep.contains(middle) ? Coverage::All : Coverage::None;
    }

    void planOctant(bool swapped, int sx, int sy)
    {
        // The coordinate that y runs along, and the one that X(y) gives.
        const Int128 rowCentre = swapped ? cx : cy;
        const Int128 rowLimit = swapped ? width : height;
        const int rowSign = swapped ? sx : sy;
        const Int128 colCentre = swapped ? cy : cx;
        const Int128 colLimit = swapped ? height : width;
        const int colSign = swapped ? sy : sx;

        // rowCentre + rowSign·y in [0, rowLimit)
        Int128 first = rowSign > 0 ? std::max(Int128{0}, -rowCentre) : std::max(Int128{0}, rowCentre - (rowLimit - 1));
        Int128 last = rowSign > 0 ? std::min(lastRow, rowLimit - 1 - rowCentre) : std::min(lastRow, rowCentre);
        // colCentre + colSign·X(y) in [0, colLimit): X(y) in [low, high]
        const Int128 low = colSign > 0 ? -colCentre : colCentre - (colLimit - 1);
        const Int128 high = colSign > 0 ? colLimit - 1 - colCentre : colCentre;
        if (high < 0 || first > last)
            return;
        const Coverage coverage = coverageOf(swapped, sx, sy);
        if (coverage == Coverage::None && first > 0 && last < lastRow)
            return; // neither edge of the octant is visible
        last = std::min(last, circle.firstRowBelow(low) - 1);
        first = std::max(first, circle.firstRowBelow(high + 1));
        if (first > last)
            return;

        const OctantWalk walk{&arcSweep, pixels, width,
                              static_cast<std::int64_t>(rowCentre), static_cast<std::int64_t>(colCentre),
                              static_cast<std::int64_t>(rowLimit), static_cast<std::int64_t>(colLimit),
                              rowSign, colSign, sx, sy};
        if (coverage != Coverage::None) {
            add(walk, first, last, swapped, coverage);
            return;
        }
        // Only the pixels on the octant's edges can belong to the sweep.
        if (first == 0)
            add(walk, 0, 0, swapped, coverage);
        if (last == lastRow && lastRow > 0 && lastRow >= first)
            add(walk, lastRow, lastRow, swapped, coverage);
    }

    void add(const OctantWalk& walk, Int128 from, Int128 to, bool swapped, Coverage coverage)
    {
        if (from <= to)
            plans[count++] = OctantPlan{walk, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to), swapped,
                                        coverage != Coverage::All};
    }
};

// The second step: the octants share one column per row, so work the columns out once for all the
// rows any octant shows, when those are few enough. Returns columns[y] = X(y) over those rows, or
// null when they are too many for the scratch.
const std::int64_t* workOutColumns(const ArcPlanner& planner, std::vector<std::int64_t>& scratch)
{
    std::int64_t first = planner.plans[0].firstRow;
    std::int64_t last = planner.plans[0].lastRow;
    for (std::size_t i = 1; i < planner.count; ++i) {
        first = std::min(first, planner.plans[i].firstRow);
        last = std::max(last, planner.plans[i].lastRow);
    }
    if (last - first >= static_cast<std::int64_t>(scratch.size()))
        return nullptr;
    const Octant& octant = planner.circle;
    const Int128 column = octant.column(first);
    auto x = static_cast<std::int64_t>(column);
    auto slack = static_cast<std::int64_t>(octant.radiusSquared - Int128{first} * first - column * (column - 1));
    std::int64_t* columns = scratch.data() - first; // columns[y] for y in [first, last]
    columns[first] = x;
    for (std::int64_t y = first + 1; y <= last; ++y) {
        slack -= 2 * y - 1;
        while (slack <= 0) {
            slack += 2 * (x - 1);
            --x;
        }
        columns[y] = x;
    }
    return columns;
}

// The last step: every planned row's pixel, from the columns when they were worked out, else by
// stepping each octant's rows on their own.
void plot(const ArcPlanner& planner, const std::int64_t* columns)
{
    for (std::size_t i = 0; i < planner.count; ++i) {
        const OctantPlan& p = planner.plans[i];
        if (columns != nullptr) {
            p.withFlags([&]<bool Swapped, bool AskEachPixel>() {
                p.walk.plot<Swapped, AskEachPixel>(p.firstRow, p.lastRow, columns);
            });
            continue;
        }
        const Int128 column = planner.circle.column(p.firstRow);
        const auto slack = static_cast<std::int64_t>(planner.circle.radiusSquared - Int128{p.firstRow} * p.firstRow -
                                                     column * (column - 1));
        const auto x = static_cast<std::int64_t>(column);
        p.withFlags([&]<bool Swapped, bool AskEachPixel>() {
            p.walk.run<Swapped, AskEachPixel>(p.firstRow, p.lastRow, x, slack);
        });
    }
}

} // namespace

void RasterSurface::arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4)
{
    drawArc(x1, y1, x2, y2, x3, y3, x4, y4, false);
}

void RasterSurface::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    drawHalfCircle(x, y, r);
}

void RasterSurface::drawArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4, bool upperHalf)
{
    x1 = clampCoordinate(x1);
    y1 = clampCoordinate(y1);
    x2 = clampCoordinate(x2);
    y2 = clampCoordinate(y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const std::int64_t diameter = std::min(x2 - x1, y2 - y1);
    if (diameter <= 0 || imageWidth == 0 || imageHeight == 0)
        return;
    const Int128 cx = (Int128{x1} + x2) / 2;
    const Int128 cy = (Int128{y1} + y2) / 2;
    const Int128 r = diameter / 2;
    // A circle whose box misses the buffer costs nothing more.
    if (cx + r < 0 || cy + r < 0 || cx - r >= imageWidth || cy - r >= imageHeight)
        return;
    const Vector startRay{clampCoordinate(x3) - cx, cy - clampCoordinate(y3)};
    const Vector endRay{clampCoordinate(x4) - cx, cy - clampCoordinate(y4)};
    const Sweep sweep(startRay, endRay);
    const Octant octant{r * r};
    ArcPlanner planner{sweep, startRay, endRay, upperHalf, cx, cy, octant, octant.lastRow(),
                       buffer.data(), imageWidth, imageHeight};
    planner.planOctants();
    if (planner.count == 0)
        return;
    plot(planner, workOutColumns(planner, columns));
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
// mirror image in the diagonal. So row b (0 <= b <= r) holds, besides the mirror images -a:
// - a = X(b), when X(b) >= b;
// - every a <= b with X(a) = b, which is a run since X falls as a grows.
// r <= 2^31 keeps every product below 2^63.
class MidpointCircle {
public:
    explicit MidpointCircle(std::int64_t radius) : radiusSquared(radius * radius) {}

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

private:
    std::int64_t radiusSquared;
};

} // namespace

void RasterSurface::fillRow(std::int64_t row, std::int64_t left, std::int64_t right)
{
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, std::int64_t{imageWidth} - 1);
    if (left > right)
        return;
    std::uint32_t* start = buffer.data() + row * imageWidth;
    std::fill(start + left, start + right + 1, Black);
}

void RasterSurface::drawHalfCircle(std::int64_t cx, std::int64_t cy, std::int64_t r)
{
    // A negative radius is the lower half: upward rows for the upper half, downward for the lower.
    const std::int64_t radius = r < 0 ? -r : r;
    const std::int64_t down = r < 0 ? 1 : -1;
    if (radius == 0 || cx + radius < 0 || cx - radius >= imageWidth)
        return;
    // Rows b from the centre's row that lie in the buffer: cy + down·b in [0, height).
    const std::int64_t first = std::max<std::int64_t>(0, down > 0 ? -cy : cy - (imageHeight - 1));
    const std::int64_t last = std::min(radius, down > 0 ? imageHeight - 1 - cy : cy);
    const MidpointCircle circle(radius);
    std::int64_t below = first > 0 ? circle.firstBelow(first) : radius + 1; // X(a) >= first for a < below
    for (std::int64_t b = first; b <= last; ++b) {
        const std::int64_t row = cy + down * b;
        const std::int64_t a = circle.column(b);
        if (a >= b) {
            fillRow(row, cx + a, cx + a);
            fillRow(row, cx - a, cx - a);
        }
        const std::int64_t nextBelow = circle.firstBelow(b + 1);
        const std::int64_t runEnd = std::min(b, below - 1);
        if (b > 0 && nextBelow <= runEnd) {
            fillRow(row, cx + nextBelow, cx + runEnd);
            fillRow(row, cx - runEnd, cx - nextBelow);
        }
        below = nextBelow;
    }
}

} // namespace doppler
