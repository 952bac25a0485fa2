// Bounding boxes of what is drawn, one pixel wider all round than the pixels can reach.
#include "damagetracker.h"

#include <algorithm>
#include <cstdlib>

#include "rastersurface.h"

namespace {

// [left, right) × [top, bottom) cut to the bitmap, in 64 bits so that no coordinate wraps.
QRect clipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QRect& bounds)
{
    const auto l = static_cast<int>(std::clamp<std::int64_t>(left, 0, bounds.width()));
    const auto t = static_cast<int>(std::clamp<std::int64_t>(top, 0, bounds.height()));
    const auto r = static_cast<int>(std::clamp<std::int64_t>(right, 0, bounds.width()));
    const auto b = static_cast<int>(std::clamp<std::int64_t>(bottom, 0, bounds.height()));
    if (l >= r || t >= b)
        return {};
    return QRect(l, t, r - l, b - t);
}

} // namespace

DamageTracker::DamageTracker(doppler::RasterSurface& target)
    : raster(target)
    , drawn(bounds())
{
}

QRect DamageTracker::bounds() const
{
    return QRect(0, 0, raster.width(), raster.height());
}

bool DamageTracker::setSize(std::int32_t width, std::int32_t height)
{
    const bool ok = raster.setSize(width, height);
    drawn = QRegion(bounds());
    screenKnown = false;
    return ok;
}

void DamageTracker::fillRect(const doppler::Rect& rect)
{
    const QRect whole = bounds();
    if (rect.left > 0 || rect.top > 0 || rect.right < whole.width() || rect.bottom < whole.height()) {
        // White on part of it: nothing new that is not white.
        raster.fillRect(rect);
        return;
    }
    for (const QRect& part : drawn)
        raster.fillRect(doppler::Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
    drawn = QRegion();
}

void DamageTracker::copyPicture(std::int32_t x, std::int32_t y, const doppler::Picture& picture)
{
    raster.copyPicture(x, y, picture);
    drawn += clipped(x, y, std::int64_t{x} + picture.width, std::int64_t{y} + picture.height, bounds());
}

void DamageTracker::arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4)
{
    raster.arc(x1, y1, x2, y2, x3, y3, x4, y4);
    // Far beyond the raster's own clamp of ±2^40, so the sums below cannot overflow.
    constexpr std::int64_t Limit = std::int64_t{1} << 60;
    for (std::int64_t* v : {&x1, &y1, &x2, &y2})
        *v = std::clamp(*v, -Limit, Limit);
    drawn += clipped(std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 2, std::max(y1, y2) + 2, bounds());
}

void DamageTracker::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    raster.halfCircle(x, y, r);
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    const std::int64_t radius = r;
    // A negative radius draws the lower half (the rays turn round): the whole box then.
    const std::int64_t bottom = radius > 0 ? cy : cy - radius;
    drawn += clipped(cx - std::abs(radius) - 1, cy - std::abs(radius) - 1, cx + std::abs(radius) + 2, bottom + 2, bounds());
}

std::optional<QRegion> DamageTracker::takeChanged()
{
    std::optional<QRegion> changed;
    if (screenKnown)
        changed = drawn + onScreen;
    onScreen = drawn;
    screenKnown = true;
    return changed;
}

void DamageTracker::noteShown()
{
    onScreen += drawn;
}
