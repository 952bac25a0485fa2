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

void DamageTracker::halfCircle(std::int32_t x, std::int32_t y, std::int32_t r)
{
    raster.halfCircle(x, y, r);
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    const std::int64_t radius = std::abs(std::int64_t{r});
    // The upper half reaches from the top of the circle down to the centre's row, the lower half
    // (a negative radius) from that row down to the bottom.
    const std::int64_t top = r < 0 ? cy : cy - radius;
    const std::int64_t bottom = r < 0 ? cy + radius : cy;
    drawn += clipped(cx - radius - 1, top - 1, cx + radius + 2, bottom + 2, bounds());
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
