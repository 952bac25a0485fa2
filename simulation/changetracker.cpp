// Bands of rows with the columns drawn in each, and the shapes themselves for whitening them again
// exactly.
#include "changetracker.h"

#include <algorithm>
#include <cmath>

#include "rastersurface.h"

namespace doppler {

namespace {

bool isEmpty(const Rect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

Rect united(const Rect& a, const Rect& b)
{
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

ChangeTracker::ChangeTracker(RasterSurface& target)
    : raster(target)
{
    fitToRaster();
}

std::int32_t ChangeTracker::bandTop(std::size_t band) const
{
    return static_cast<std::int32_t>(band) * bandHeight;
}

std::int32_t ChangeTracker::bandBottom(std::size_t band) const
{
    return std::min(height, bandTop(band) + bandHeight);
}

bool ChangeTracker::setSize(std::int32_t newWidth, std::int32_t newHeight)
{
    const bool ok = raster.setSize(newWidth, newHeight);
    fitToRaster();
    return ok;
}

void ChangeTracker::fitToRaster()
{
    width = raster.width();
    height = raster.height();
    constexpr auto MostBands = static_cast<std::int64_t>(MaxBands);
    const auto fewestRows = static_cast<std::int32_t>((std::int64_t{height} + MostBands - 1) / MostBands);
    bandHeight = std::max(MinBandHeight, fewestRows);
    bandCount = static_cast<std::size_t>((std::int64_t{height} + bandHeight - 1) / bandHeight);
    markAll(drawn);
    shapeCount = 0;
    shapesCost = 0;
    shapesKnown = false;
    screenKnown = false;
}

void ChangeTracker::markAll(Bands& bands) const
{
    for (std::size_t band = 0; band < bandCount; ++band)
        bands[band] = Rect{0, bandTop(band), width, bandBottom(band)};
}

void ChangeTracker::fillRect(const Rect& rect)
{
    if (rect.left > 0 || rect.top > 0 || rect.right < width || rect.bottom < height) {
        // White on part of it: nothing new that is not white.
        raster.fillRect(rect);
        return;
    }
    // Where the fronts lie on most of the bitmap, filling the parts they lie in costs less than
    // whitening each of them again; where they lie on a small part of it, the other way round.
    std::int64_t drawnArea = 0;
    for (std::size_t band = 0; band < bandCount; ++band)
        if (!isEmpty(drawn[band]))
            drawnArea += std::int64_t{drawn[band].right - drawn[band].left} * (drawn[band].bottom - drawn[band].top);
    if (shapesKnown && shapesCost < drawnArea) {
        for (std::size_t i = 0; i < shapeCount; ++i) {
            const Shape& shape = shapes[i];
            if (shape.isPicture)
                raster.fillRect(shape.box);
            else
                raster.halfCircle(shape.x, shape.y, shape.r, White);
        }
    } else {
        for (std::size_t band = 0; band < bandCount; ++band)
            raster.fillRect(drawn[band]);
    }
    for (std::size_t band = 0; band < bandCount; ++band)
        drawn[band] = Rect{};
    shapeCount = 0;
    shapesCost = 0;
    shapesKnown = true;
}

void ChangeTracker::copyPicture(std::int32_t x, std::int32_t y, const Picture& picture)
{
    raster.copyPicture(x, y, picture);
    const auto clamp = [](std::int64_t value, std::int32_t limit) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, limit));
    };
    const Rect box{clamp(x, width), clamp(y, height), clamp(std::int64_t{x} + picture.width, width),
                   clamp(std::int64_t{y} + picture.height, height)};
    if (isEmpty(box))
        return;
    for (auto band = static_cast<std::size_t>(box.top / bandHeight); band < bandCount && bandTop(band) < box.bottom; ++band)
        drawn[band] = united(drawn[band], Rect{box.left, std::max(box.top, bandTop(band)), box.right, std::min(box.bottom, bandBottom(band))});
    remember(Shape{true, box, 0, 0, 0}, std::int64_t{box.right - box.left} * (box.bottom - box.top));
}

void ChangeTracker::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    raster.halfCircle(x, y, r);
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    const std::int64_t radius = r < 0 ? -std::int64_t{r} : r;
    // The upper half reaches from the top of the circle down to the centre's row, the lower half
    // (a negative radius) from that row down to the bottom; no pixel lies farther out than radius.
    const std::int64_t top = std::max<std::int64_t>(r < 0 ? cy : cy - radius, 0);
    const std::int64_t bottom = std::min<std::int64_t>(r < 0 ? cy + radius : cy, std::int64_t{height} - 1);
    if (radius == 0 || top > bottom || cx + radius < 0 || cx - radius >= width)
        return;
    // In each band, no row is wider than the one nearest the centre's row, b rows from it: its
    // pixels a satisfy a² < r² − b² + b (the midpoint circle's rows, see the raster).
    for (auto band = static_cast<std::size_t>(top / bandHeight); band < bandCount && bandTop(band) <= bottom; ++band) {
        const std::int64_t first = std::max<std::int64_t>(bandTop(band), top);
        const std::int64_t last = std::min<std::int64_t>(bandBottom(band) - 1, bottom);
        const std::int64_t nearest = r < 0 ? first : last;
        const std::int64_t b = nearest > cy ? nearest - cy : cy - nearest;
        const double bound = std::sqrt(static_cast<double>(radius * radius - b * b + b));
        const std::int64_t reach = std::min(radius, static_cast<std::int64_t>(bound) + 2); // the root may round down
        const auto left = static_cast<std::int32_t>(std::max<std::int64_t>(cx - reach, 0));
        const auto right = static_cast<std::int32_t>(std::min<std::int64_t>(cx + reach + 1, width));
        drawn[band] = united(drawn[band], Rect{left, static_cast<std::int32_t>(first), right, static_cast<std::int32_t>(last + 1)});
    }
    remember(Shape{false, Rect{}, x, y, r}, (bottom - top + 1) * RowCost);
}

void ChangeTracker::remember(const Shape& shape, std::int64_t cost)
{
    if (!shapesKnown)
        return;
    if (shapeCount == MaxShapes) {
        shapesKnown = false;
        return;
    }
    shapes[shapeCount++] = shape;
    shapesCost += cost;
}

std::optional<std::span<const Rect>> ChangeTracker::takeChanged()
{
    const bool known = screenKnown;
    std::size_t parts = 0;
    for (std::size_t band = 0; band < bandCount; ++band) {
        const Rect now = united(drawn[band], onScreen[band]);
        onScreen[band] = drawn[band];
        if (isEmpty(now))
            continue;
        // A band that starts where the one above it ends, at the same columns, continues its rectangle.
        Rect& last = changedParts[parts == 0 ? 0 : parts - 1];
        if (parts > 0 && last.bottom == now.top && last.left == now.left && last.right == now.right)
            last.bottom = now.bottom;
        else
            changedParts[parts++] = now;
    }
    screenKnown = true;
    if (!known)
        return std::nullopt;
    return std::span<const Rect>(changedParts.data(), parts);
}

void ChangeTracker::noteShown()
{
    for (std::size_t band = 0; band < bandCount; ++band)
        onScreen[band] = united(onScreen[band], drawn[band]);
}

} // namespace doppler
