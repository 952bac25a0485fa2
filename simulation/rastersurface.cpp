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
void FitAllocation(std::vector<T>& vector, std::size_t count)
{
    if (count < vector.capacity() / 2)
        std::vector<T>(count).swap(vector);
    else
        vector.resize(count);
}

} // namespace

bool RasterSurface::SetSize(std::int32_t width, std::int32_t height)
{
    const std::int64_t w = std::max<std::int32_t>(width, 0);
    const std::int64_t h = std::max<std::int32_t>(height, 0);
    const std::int64_t count = w * h;
    try {
        if (count > MaxPixels)
            throw std::bad_alloc();
        FitAllocation(Buffer, static_cast<std::size_t>(count));
        // One column per row an arc can show, for the longer side; capped, since a longer run
        // simply walks octant by octant.
        FitAllocation(Columns, static_cast<std::size_t>(std::min<std::int64_t>(std::max(w, h) + 2, MaxColumnRows)));
    } catch (const std::bad_alloc&) {
        Buffer = {};
        Columns = {};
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
    // White is all ones in every byte, so memset fills it at full speed.
    static_assert(White == 0xFFFFFFFFu);
    std::uint32_t* origin = Buffer.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(ImageWidth);
    if (left == 0 && right == ImageWidth) {
        std::memset(origin, 0xFF, static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(ImageWidth) * sizeof(std::uint32_t));
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    for (std::int32_t y = top; y < bottom; ++y)
        std::memset(origin + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(ImageWidth) + left, 0xFF, rowBytes);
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

// Largest s with s × s <= value, corrected from the floating-point estimate.
template <typename Int>
Int SqrtFloor(Int value)
{
    auto s = static_cast<Int>(std::sqrt(static_cast<double>(value)));
    while (s * s > value)
        --s;
    while ((s + 1) * (s + 1) <= value)
        ++s;
    return s;
}

// Largest s with s × s <= value, for 0 <= value < 2^100.
Int128 ISqrt(Int128 value)
{
    if (value <= 0)
        return 0;
    // The usual case, in native 64-bit arithmetic: 128-bit conversions are library calls.
    if (value < (Int128{1} << 62))
        return SqrtFloor(static_cast<std::int64_t>(value));
    return SqrtFloor(value);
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

namespace {

// How much of one octant the sweep takes: all of it, none of it, or it must ask pixel by pixel.
// Only the sweep's two rays can split an octant, so when neither lies strictly inside it, every
// pixel strictly inside shares the answer of the octant's middle direction.
enum class Coverage { All, None, PerPixel };

int Sign(Int128 v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool StrictlyBetween(const Vector& u, const Vector& v, const Vector& w)
{
    const int turn = Sign(Cross(u, v));
    return turn != 0 && Sign(Cross(u, w)) == turn && Sign(Cross(w, v)) == turn;
}

// Plots one octant's visible rows. y runs along one buffer axis, X(y) gives the other.
struct OctantWalk {
    const Sweep* ArcSweep;
    std::uint32_t* Pixels;
    std::int64_t Stride;
    std::int64_t RowOrigin;
    std::int64_t ColOrigin;
    std::int64_t RowCount;
    std::int64_t ColCount;
    int RowSign;
    int ColSign;
    int Sx;
    int Sy;

    template <bool Swapped, bool AskEachPixel>
    void Run(std::int64_t firstRow, std::int64_t lastRow, std::int64_t x, std::int64_t slack) const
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
            PlotPixel<Swapped, AskEachPixel>(y, x);
        }
    }

    // The same pixels from columns worked out beforehand (columns[y] is X(y)): no row waits on the
    // one before, which the stepping above must.
    template <bool Swapped, bool AskEachPixel>
    void Plot(std::int64_t firstRow, std::int64_t lastRow, const std::int64_t* columns) const
    {
        for (std::int64_t y = firstRow; y <= lastRow; ++y)
            PlotPixel<Swapped, AskEachPixel>(y, columns[y]);
    }

    // The pixel of row y, whose circle column is x.
    template <bool Swapped, bool AskEachPixel>
    void PlotPixel(std::int64_t y, std::int64_t x) const
    {
        const std::int64_t along = RowOrigin + RowSign * y;
        const std::int64_t across = ColOrigin + ColSign * x;
        // The visible rows are computed beforehand; this only guards the buffer.
        if (static_cast<std::uint64_t>(across) >= static_cast<std::uint64_t>(ColCount) ||
            static_cast<std::uint64_t>(along) >= static_cast<std::uint64_t>(RowCount))
            return;
        // Edge pixels belong to two octants: only they need the exact test in a covered one.
        if ((AskEachPixel || y == 0 || y == x) &&
            !ArcSweep->Contains(Swapped ? Vector{Sx * y, -Sy * x} : Vector{Sx * x, -Sy * y}))
            return;
        const std::int64_t px = Swapped ? along : across;
        const std::int64_t py = Swapped ? across : along;
        Pixels[py * Stride + px] = Black;
    }
};

// One octant's part of an arc: its visible rows and how much of it the sweep takes.
struct OctantPlan {
    OctantWalk Walk;
    std::int64_t FirstRow;
    std::int64_t LastRow;
    bool Swapped;
    bool AskEachPixel;

    // Calls draw.template operator()<Swapped, AskEachPixel>() with this plan's two flags.
    template <typename Draw>
    void WithFlags(Draw&& draw) const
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
    const Sweep& ArcSweep;
    Vector StartRay;
    Vector EndRay;
    bool UpperHalf; // the caller says so: the sweep need not be asked per octant
    Int128 Cx;
    Int128 Cy;
    Octant Circle;
    Int128 LastRow;
    std::uint32_t* Pixels;
    std::int32_t Width;
    std::int32_t Height;
    std::array<OctantPlan, 16> Plans{};
    std::size_t Count = 0;

    void PlanOctants()
    {
        for (const bool swapped : {false, true})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1})
                    PlanOctant(swapped, sx, sy);
    }

    Coverage CoverageOf(bool swapped, int sx, int sy) const
    {
        if (UpperHalf)
            return sy < 0 ? Coverage::All : Coverage::None;
        // Directions (upward y) of the octant's two edges and its middle.
        const Vector axis = swapped ? Vector{0, -sy} : Vector{sx, 0};
        const Vector diagonal{sx, -sy};
        const Vector middle = swapped ? Vector{sx, -2 * sy} : Vector{2 * sx, -sy};
        if (StrictlyBetween(axis, diagonal, StartRay) || StrictlyBetween(axis, diagonal, EndRay))
            return Coverage::PerPixel;
        return ArcSweep.Contains(middle) ? Coverage::All : Coverage::None;
    }

    void PlanOctant(bool swapped, int sx, int sy)
    {
        // The coordinate that y runs along, and the one that X(y) gives.
        const Int128 rowCentre = swapped ? Cx : Cy;
        const Int128 rowLimit = swapped ? Width : Height;
        const int rowSign = swapped ? sx : sy;
        const Int128 colCentre = swapped ? Cy : Cx;
        const Int128 colLimit = swapped ? Height : Width;
        const int colSign = swapped ? sy : sx;

        // rowCentre + rowSign·y in [0, rowLimit)
        Int128 first = rowSign > 0 ? std::max(Int128{0}, -rowCentre) : std::max(Int128{0}, rowCentre - (rowLimit - 1));
        Int128 last = rowSign > 0 ? std::min(LastRow, rowLimit - 1 - rowCentre) : std::min(LastRow, rowCentre);
        // colCentre + colSign·X(y) in [0, colLimit): X(y) in [low, high]
        const Int128 low = colSign > 0 ? -colCentre : colCentre - (colLimit - 1);
        const Int128 high = colSign > 0 ? colLimit - 1 - colCentre : colCentre;
        if (high < 0 || first > last)
            return;
        const Coverage coverage = CoverageOf(swapped, sx, sy);
        if (coverage == Coverage::None && first > 0 && last < LastRow)
            return; // neither edge of the octant is visible
        last = std::min(last, Circle.FirstRowBelow(low) - 1);
        first = std::max(first, Circle.FirstRowBelow(high + 1));
        if (first > last)
            return;

        const OctantWalk walk{&ArcSweep, Pixels, Width,
                              static_cast<std::int64_t>(rowCentre), static_cast<std::int64_t>(colCentre),
                              static_cast<std::int64_t>(rowLimit), static_cast<std::int64_t>(colLimit),
                              rowSign, colSign, sx, sy};
        if (coverage != Coverage::None) {
            Add(walk, first, last, swapped, coverage);
            return;
        }
        // Only the pixels on the octant's edges can belong to the sweep.
        if (first == 0)
            Add(walk, 0, 0, swapped, coverage);
        if (last == LastRow && LastRow > 0 && LastRow >= first)
            Add(walk, LastRow, LastRow, swapped, coverage);
    }

    void Add(const OctantWalk& walk, Int128 from, Int128 to, bool swapped, Coverage coverage)
    {
        if (from <= to)
            Plans[Count++] = OctantPlan{walk, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to), swapped,
                                        coverage != Coverage::All};
    }
};

// The second step: the octants share one column per row, so work the columns out once for all the
// rows any octant shows, when those are few enough. Returns columns[y] = X(y) over those rows, or
// null when they are too many for the scratch.
const std::int64_t* WorkOutColumns(const ArcPlanner& planner, std::vector<std::int64_t>& scratch)
{
    std::int64_t first = planner.Plans[0].FirstRow;
    std::int64_t last = planner.Plans[0].LastRow;
    for (std::size_t i = 1; i < planner.Count; ++i) {
        first = std::min(first, planner.Plans[i].FirstRow);
        last = std::max(last, planner.Plans[i].LastRow);
    }
    if (last - first >= static_cast<std::int64_t>(scratch.size()))
        return nullptr;
    const Octant& octant = planner.Circle;
    const Int128 column = octant.Column(first);
    auto x = static_cast<std::int64_t>(column);
    auto slack = static_cast<std::int64_t>(octant.RadiusSquared - Int128{first} * first - column * (column - 1));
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
void Plot(const ArcPlanner& planner, const std::int64_t* columns)
{
    for (std::size_t i = 0; i < planner.Count; ++i) {
        const OctantPlan& p = planner.Plans[i];
        if (columns != nullptr) {
            p.WithFlags([&]<bool Swapped, bool AskEachPixel>() {
                p.Walk.Plot<Swapped, AskEachPixel>(p.FirstRow, p.LastRow, columns);
            });
            continue;
        }
        const Int128 column = planner.Circle.Column(p.FirstRow);
        const auto slack = static_cast<std::int64_t>(planner.Circle.RadiusSquared - Int128{p.FirstRow} * p.FirstRow -
                                                     column * (column - 1));
        const auto x = static_cast<std::int64_t>(column);
        p.WithFlags([&]<bool Swapped, bool AskEachPixel>() {
            p.Walk.Run<Swapped, AskEachPixel>(p.FirstRow, p.LastRow, x, slack);
        });
    }
}

} // namespace

void RasterSurface::Arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4)
{
    DrawArc(x1, y1, x2, y2, x3, y3, x4, y4, false);
}

void RasterSurface::UpperHalfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    const std::int64_t radius = r;
    // A negative radius turns both rays round: Arc draws the lower half then, and so must this.
    DrawArc(cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, cx - radius, cy, r > 0);
}

void RasterSurface::DrawArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4, bool upperHalf)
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
    // A circle whose box misses the buffer costs nothing more.
    if (cx + r < 0 || cy + r < 0 || cx - r >= ImageWidth || cy - r >= ImageHeight)
        return;
    const Vector startRay{ClampCoordinate(x3) - cx, cy - ClampCoordinate(y3)};
    const Vector endRay{ClampCoordinate(x4) - cx, cy - ClampCoordinate(y4)};
    const Sweep sweep(startRay, endRay);
    const Octant octant{r * r};
    ArcPlanner planner{sweep, startRay, endRay, upperHalf, cx, cy, octant, octant.LastRow(),
                       Buffer.data(), ImageWidth, ImageHeight};
    planner.PlanOctants();
    if (planner.Count == 0)
        return;
    Plot(planner, WorkOutColumns(planner, Columns));
}

} // namespace doppler
