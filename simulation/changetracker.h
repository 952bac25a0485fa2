// Keeps count of what has been drawn on the off-screen bitmap since it was last cleared, so that
// clearing it and showing it touch only that: a frame draws on a small part of a large window, and
// clearing and copying all of it every tick would cost more than everything else together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drawingsurface.h"

namespace doppler {

class RasterSurface;

// Draws into the raster it is given, the same pixels as drawing there directly.
class ChangeTracker final : public DrawingSurface {
public:
    explicit ChangeTracker(RasterSurface& raster);
    ChangeTracker(const ChangeTracker&) = delete;
    ChangeTracker& operator=(const ChangeTracker&) = delete;

    // Nothing is known of a resized bitmap or of the screen: all of it counts as drawn and shown.
    bool setSize(std::int32_t width, std::int32_t height) override;
    // A fill of the whole bitmap whitens only what was drawn, since the rest is white already:
    // shape by shape where that is cheaper than filling the parts they lie in.
    void fillRect(const Rect& rect) override;
    void copyPicture(std::int32_t x, std::int32_t y, const Picture& picture) override;
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) override;

    // Where the screen may differ from the bitmap: what is drawn now and what was drawn when it was
    // last shown, as a few rectangles, one for each band of rows (or run of bands alike); nothing
    // when all of it may differ (after a resize). Valid until the next call. Counts the bitmap as
    // shown from now on.
    std::optional<std::span<const Rect>> takeChanged();
    // Part of the bitmap was shown (a paint the window system asked for): what is drawn now may be
    // on screen as well as what was there.
    void noteShown();

    // What whitening one row of a half circle costs, in pixels of a plain fill: the row's two
    // stores and the look-up of its columns against a fill's sixteen pixels a cycle.
    static constexpr std::int64_t RowCost = 48;
    // Shapes kept for the next clear; beyond them the parts they lie in are filled.
    static constexpr std::size_t MaxShapes = 64;
    // Rows are counted in bands of at least this many, and at most this many bands.
    static constexpr std::int32_t MinBandHeight = 64;
    static constexpr std::size_t MaxBands = 256;

private:
    struct Shape {
        bool isPicture;
        Rect box;       // on the bitmap
        std::int32_t x; // a half circle's centre and radius
        std::int32_t y;
        std::int32_t r;
    };
    // Per band of rows, the box around what lies in it; empty when left >= right.
    using Bands = std::array<Rect, MaxBands>;

    void fitToRaster();
    void remember(const Shape& shape, std::int64_t cost);
    void markAll(Bands& bands) const;
    std::int32_t bandTop(std::size_t band) const;
    std::int32_t bandBottom(std::size_t band) const;

    RasterSurface& raster;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bandHeight = MinBandHeight;
    std::size_t bandCount = 0;
    std::array<Shape, MaxShapes> shapes{};
    std::size_t shapeCount = 0;
    bool shapesKnown = false; // every shape drawn since the last clear is in shapes
    std::int64_t shapesCost = 0;
    Bands drawn{};    // outside them the bitmap is white
    Bands onScreen{}; // outside them the screen is white
    bool screenKnown = false; // false until the whole bitmap is shown once after a resize
    std::array<Rect, MaxBands> changedParts{};
};

} // namespace doppler
