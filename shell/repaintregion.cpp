// Rectangles for the window system: each is another request to it and another pass of the painter.
#include "repaintregion.h"

#include <cmath>

namespace {

// What one more rectangle costs, in pixels copied: measured at 3840 × 2160, where the fronts'
// bands of rows lie close together.
constexpr qint64 PixelsPerRectangle = 40000;

qint64 area(const QRect& rect)
{
    return qint64{rect.width()} * rect.height();
}

} // namespace

QRegion repaintRegion(std::span<const doppler::Rect> changed, qreal devicePixelRatio)
{
    QRegion region;
    for (const doppler::Rect& part : changed) {
        const int left = static_cast<int>(std::floor(part.left / devicePixelRatio));
        const int top = static_cast<int>(std::floor(part.top / devicePixelRatio));
        const int right = static_cast<int>(std::ceil(part.right / devicePixelRatio));
        const int bottom = static_cast<int>(std::ceil(part.bottom / devicePixelRatio));
        region += QRect(left, top, right - left, bottom - top);
    }
    // Where the gaps between the rectangles are fewer pixels than the rectangles would cost, one
    // rectangle around them all is cheaper.
    const QRect bounds = region.boundingRect();
    qint64 covered = 0;
    for (const QRect& part : region)
        covered += area(part);
    if (area(bounds) - covered <= PixelsPerRectangle * (region.rectCount() - 1))
        return QRegion(bounds);
    return region;
}
