// Keeps count of where the off-screen bitmap may hold anything but white, so that clearing it and
// showing it touch only those parts: a frame draws on a few percent of a large window, and clearing
// and copying all of it every tick would cost more than everything else together.
#pragma once

#include <QRegion>

#include <optional>

#include "drawingsurface.h"

namespace doppler {
class RasterSurface;
}

// Draws into the raster it is given, the same pixels as drawing there directly.
class DamageTracker final : public doppler::DrawingSurface {
public:
    explicit DamageTracker(doppler::RasterSurface& raster);

    // Nothing is known of a resized bitmap or of the screen: all of it counts as drawn and shown.
    bool setSize(std::int32_t width, std::int32_t height) override;
    // A fill of the whole bitmap clears only where something was drawn; the rest is white already.
    void fillRect(const doppler::Rect& rect) override;
    void copyPicture(std::int32_t x, std::int32_t y, const doppler::Picture& picture) override;
    // Only the half of the circle's box that is drawn, with the centre's row, can change.
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) override;

    // Where the screen may differ from the bitmap, in bitmap pixels: what is drawn now and what was
    // drawn when it was last shown; nothing when all of it may differ (after a resize). Counts the
    // bitmap as shown from now on.
    std::optional<QRegion> takeChanged();
    // Part of the bitmap was shown (a paint the window system asked for): what is drawn now may be
    // on screen as well as what was there.
    void noteShown();

private:
    QRect bounds() const;

    doppler::RasterSurface& raster;
    QRegion drawn;         // outside it the bitmap is white
    QRegion onScreen;      // outside it the screen is white
    bool screenKnown = false; // false until the whole bitmap is shown once after a resize
};
