// The off-screen bitmap's pixels: half circles, clipping, pictures, failed sizes, a whole frame.
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "duckscene.h"
#include "framecomposer.h"
#include "rastersurface.h"
#include "wideint.h"

using namespace doppler;

namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> blackPixels(const RasterSurface& raster)
{
    std::set<Pixel> black;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (raster.pixelAt(x, y) == Black)
                black.insert({x, y});
    return black;
}

RasterSurface whiteRaster(int width, int height)
{
    RasterSurface raster;
    raster.setSize(width, height);
    raster.fillRect(Rect{0, 0, width, height});
    return raster;
}

// The midpoint rule, pixel by pixel: (x, y) is on the half circle when it is on the drawn side of
// the centre's row and, folded into the octant a >= b >= 0, a is the column nearest the circle at
// row b: a(a - 1) < r² - b² <= a(a + 1). Slow, and exact in 128 bits.
bool onHalfCircle(qint64 x, qint64 y, qint64 cx, qint64 cy, qint64 r)
{
    using Wide = Int128;
    const qint64 dy = y - cy;
    if (r == 0 || (r > 0 ? dy > 0 : dy < 0))
        return false;
    const Wide dx = x - cx;
    const Wide a = std::max(dx < 0 ? -dx : dx, Wide{dy < 0 ? -dy : dy});
    const Wide b = std::min(dx < 0 ? -dx : dx, Wide{dy < 0 ? -dy : dy});
    const Wide rest = Wide{r} * r - b * b;
    return a * (a - 1) < rest && rest <= a * (a + 1);
}

std::set<Pixel> expectedHalfCircle(int width, int height, qint64 cx, qint64 cy, qint64 r)
{
    std::set<Pixel> expected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (onHalfCircle(x, y, cx, cy, r))
                expected.insert({x, y});
    return expected;
}

// Black pixels reachable from start through 8-connected black pixels.
std::set<Pixel> connected(const std::set<Pixel>& black, Pixel start)
{
    std::set<Pixel> seen{start};
    std::vector<Pixel> todo{start};
    while (!todo.empty()) {
        const Pixel p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.first + dx, p.second + dy};
                if (black.count(q) && seen.insert(q).second)
                    todo.push_back(q);
            }
    }
    return seen;
}

} // namespace

class TestRasterSurface : public QObject {
    Q_OBJECT
private slots:
    void halfCircleShape_data();
    void halfCircleShape();
    void clippingMatchesUnclippedDrawing_data();
    void clippingMatchesUnclippedDrawing();
    void hugeRadiusAndFarCentres();
    void halvesMeetOnTheCentreRow();
    void zeroRadiusLeavesNoMark();
    void radiusOneAtEdgesAndCorners_data();
    void radiusOneAtEdgesAndCorners();
    void halfCircleIsTheMidpointCircle_data();
    void halfCircleIsTheMidpointCircle();
    void keptRadiiDrawTheSamePixels();
    void pictureCopyClips_data();
    void pictureCopyClips();
    void fillClips();
    void sizeThatCannotBeHadLeavesAnEmptySurface();
    void sizeAtTheLimit_data();
    void sizeAtTheLimit();
    void tallStripMatchesDrawingInPieces();
    void composedFrameMatchesReference_data();
    void composedFrameMatchesReference();
};

void TestRasterSurface::halfCircleShape_data()
{
    QTest::addColumn<int>("r");
    for (int radius : {1, 2, 3, 5, 20, 77, 100, 515})
        QTest::addRow("upper half, radius %d", radius) << radius;
    for (int radius : {1, 2, 5, 10, 15, 515})
        QTest::addRow("lower half, radius %d", radius) << -radius;
}

void TestRasterSurface::halfCircleShape()
{
    QFETCH(int, r);
    const int radius = std::abs(r);
    const int up = r > 0 ? -1 : 1; // the direction of the drawn half from the centre's row
    const int cx = radius + 3;
    const int cy = radius + 3;
    RasterSurface raster = whiteRaster(2 * radius + 7, 2 * radius + 7);
    raster.halfCircle(cx, cy, r);
    const std::set<Pixel> black = blackPixels(raster);

    QVERIFY(black.count({cx + radius, cy})); // both ends on the source line
    QVERIFY(black.count({cx - radius, cy}));
    QVERIFY(black.count({cx, cy + up * radius}));
    for (const auto& [x, y] : black) {
        QVERIFY2((y - cy) * up >= 0, "drawn on the other side of the source line");
        const double distance = std::hypot(x - cx, y - cy);
        QVERIFY2(std::fabs(distance - radius) <= 0.5, qPrintable(QStringLiteral("(%1, %2) off the circle").arg(x).arg(y)));
        QVERIFY2(black.count({2 * cx - x, y}), "not symmetric about the centre");
    }
    QCOMPARE(connected(black, {cx + radius, cy}).size(), black.size()); // one unbroken curve
}

void TestRasterSurface::clippingMatchesUnclippedDrawing_data()
{
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<int>("radius");
    QTest::newRow("over the left edge") << 5 << 30 << 20;
    QTest::newRow("over the right edge") << 55 << 30 << 20;
    QTest::newRow("over the top edge") << 30 << 10 << 20;
    QTest::newRow("centre below the bottom") << 30 << 55 << 30;
    QTest::newRow("centre beyond the top-left corner") << -10 << -5 << 30;
    QTest::newRow("centre beyond the bottom-right corner") << 70 << 50 << 25;
    QTest::newRow("larger than the buffer") << 30 << 60 << 45;
    QTest::newRow("wholly outside") << -100 << 20 << 30;
    QTest::newRow("lower half over the bottom edge") << 30 << 30 << -20;
    QTest::newRow("lower half, centre beyond the top-right corner") << 65 << -10 << -30;
    QTest::newRow("lower half larger than the buffer") << 30 << -20 << -45;
    QTest::newRow("lower half wholly outside") << 30 << 41 << -10;
}

void TestRasterSurface::clippingMatchesUnclippedDrawing()
{
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(int, radius);
    const int offsetX = 150;
    const int offsetY = 120;
    RasterSurface clipped = whiteRaster(60, 40);
    RasterSurface whole = whiteRaster(360, 280);
    clipped.halfCircle(cx, cy, radius);
    whole.halfCircle(cx + offsetX, cy + offsetY, radius);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            QVERIFY2(clipped.pixelAt(x, y) == whole.pixelAt(x + offsetX, y + offsetY),
                     qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
}

void TestRasterSurface::hugeRadiusAndFarCentres()
{
    // The top of a circle two billion pixels wide is a straight line through the buffer, and so is
    // the bottom of the largest one there is.
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    RasterSurface raster = whiteRaster(400, 300);
    const std::int32_t r = 2'000'000'000;
    raster.halfCircle(200, 100 + r, r);
    raster.halfCircle(200, Min + 200, Min);
    const std::set<Pixel> black = blackPixels(raster);
    QCOMPARE(black.size(), std::size_t{800});
    for (const auto& pixel : black)
        QVERIFY(pixel.second == 100 || pixel.second == 200);

    // Centres at the ends of the 32-bit range, with radii that stop short of the buffer.
    raster.fillRect(Rect{0, 0, 400, 300});
    for (std::int32_t c : {Max, Min})
        for (std::int32_t radius : {10'000, -10'000, Max, Min})
            raster.halfCircle(c, c, radius);
    raster.halfCircle(200, Max, Max - 300); // its top one row below the buffer
    raster.halfCircle(200, Min, Min + 1);  // its bottom one row above the buffer
    raster.halfCircle(Max, 150, Max - 400); // its left end one column right of the buffer
    raster.halfCircle(Min, 150, Min + 1);   // its right end one column left of the buffer
    QVERIFY(blackPixels(raster).empty());
}

// The two halves make the whole circle: each the other's mirror image, sharing the centre's row.
void TestRasterSurface::halvesMeetOnTheCentreRow()
{
    const int c = 30;
    RasterSurface upper = whiteRaster(61, 61);
    RasterSurface lower = whiteRaster(61, 61);
    for (int r : {1, 2, 7, 20, 30}) {
        upper.fillRect(Rect{0, 0, 61, 61});
        lower.fillRect(Rect{0, 0, 61, 61});
        upper.halfCircle(c, c, r);
        lower.halfCircle(c, c, -r);
        const std::set<Pixel> top = blackPixels(upper);
        const std::set<Pixel> bottom = blackPixels(lower);
        std::set<Pixel> mirrored;
        for (const auto& [x, y] : top)
            mirrored.insert({x, 2 * c - y});
        QCOMPARE(mirrored, bottom);
        std::set<Pixel> shared;
        for (const Pixel& p : top)
            if (bottom.count(p))
                shared.insert(p);
        QVERIFY(!shared.empty());
        for (const auto& pixel : shared)
            QCOMPARE(pixel.second, c);
        std::set<Pixel> whole = top;
        whole.insert(bottom.begin(), bottom.end());
        std::set<Pixel> circle = expectedHalfCircle(61, 61, c, c, r);
        const std::set<Pixel> lowerHalf = expectedHalfCircle(61, 61, c, c, -r);
        circle.insert(lowerHalf.begin(), lowerHalf.end());
        QCOMPARE(whole, circle);
    }
}

void TestRasterSurface::zeroRadiusLeavesNoMark()
{
    RasterSurface raster = whiteRaster(10, 10);
    raster.halfCircle(5, 5, 0);
    QVERIFY(blackPixels(raster).empty());
}

void TestRasterSurface::radiusOneAtEdgesAndCorners_data()
{
    // The smallest half circle: its two ends and its top (or bottom), clipped at the raster's edges
    // and corners. Centres are in a 10 × 10 raster.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("r");
    QTest::addColumn<QList<Pixel>>("expected");
    QTest::newRow("inside, upper") << 4 << 5 << 1 << QList<Pixel>{{3, 5}, {5, 5}, {4, 4}};
    QTest::newRow("inside, lower") << 4 << 5 << -1 << QList<Pixel>{{3, 5}, {5, 5}, {4, 6}};
    QTest::newRow("top-left corner, upper") << 0 << 0 << 1 << QList<Pixel>{{1, 0}};
    QTest::newRow("top-left corner, lower") << 0 << 0 << -1 << QList<Pixel>{{1, 0}, {0, 1}};
    QTest::newRow("bottom-right corner, upper") << 9 << 9 << 1 << QList<Pixel>{{8, 9}, {9, 8}};
    QTest::newRow("bottom-right corner, lower") << 9 << 9 << -1 << QList<Pixel>{{8, 9}};
    QTest::newRow("top-right corner, upper") << 9 << 0 << 1 << QList<Pixel>{{8, 0}};
    QTest::newRow("bottom-left corner, lower") << 0 << 9 << -1 << QList<Pixel>{{1, 9}};
    QTest::newRow("one row above the buffer, lower") << 4 << -1 << -1 << QList<Pixel>{{4, 0}};
    QTest::newRow("one row below the buffer, upper") << 4 << 10 << 1 << QList<Pixel>{{4, 9}};
    QTest::newRow("one column right of the buffer") << 10 << 4 << 1 << QList<Pixel>{{9, 4}};
    QTest::newRow("one column left of the buffer") << -1 << 4 << -1 << QList<Pixel>{{0, 4}};
    QTest::newRow("two rows below the buffer") << 4 << 11 << 1 << QList<Pixel>{};
    QTest::newRow("two columns right of the buffer") << 11 << 4 << -1 << QList<Pixel>{};
}

void TestRasterSurface::radiusOneAtEdgesAndCorners()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    QFETCH(QList<Pixel>, expected);
    RasterSurface raster = whiteRaster(10, 10);
    raster.halfCircle(x, y, r);
    QCOMPARE(blackPixels(raster), std::set<Pixel>(expected.begin(), expected.end()));
}

void TestRasterSurface::pictureCopyClips_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("inside") << 2 << 1;
    QTest::newRow("over the top-left") << -3 << -2;
    QTest::newRow("over the bottom-right") << 7 << 6;
    QTest::newRow("wholly outside") << -20 << 3;
    QTest::newRow("far outside") << std::numeric_limits<int>::max() << std::numeric_limits<int>::min();
}

void TestRasterSurface::pictureCopyClips()
{
    QFETCH(int, x);
    QFETCH(int, y);
    // Each picture pixel names its own position.
    Picture picture{5, 4, {}};
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 5; ++px)
            picture.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(px << 8 | py));
    RasterSurface raster = whiteRaster(10, 8);
    raster.copyPicture(x, y, picture);
    for (int ry = 0; ry < 8; ++ry)
        for (int rx = 0; rx < 10; ++rx) {
            const qint64 px = qint64{rx} - x;
            const qint64 py = qint64{ry} - y;
            const bool covered = px >= 0 && px < 5 && py >= 0 && py < 4;
            const std::uint32_t expected = covered ? 0xFF000000u | static_cast<std::uint32_t>(px << 8 | py) : White;
            QCOMPARE(raster.pixelAt(rx, ry), expected);
        }
}

void TestRasterSurface::fillClips()
{
    RasterSurface raster;
    raster.setSize(6, 4);
    // Rectangles wholly beside the bitmap, or inside out, touch none of it.
    raster.copyPicture(0, 0, Picture{6, 4, std::vector<std::uint32_t>(24, Black)});
    for (const Rect& outside : {Rect{-5, 0, 0, 4}, Rect{6, 0, 11, 4}, Rect{0, -5, 6, 0}, Rect{0, 4, 6, 9},
                                Rect{-9, -9, -1, -1}, Rect{4, 3, 2, 1}})
        raster.fillRect(outside);
    QCOMPARE(std::count(raster.pixels(), raster.pixels() + 24, Black), 24);
    // Around the bitmap reads as white paper.
    for (const auto& [x, y] : {std::pair{6, 0}, std::pair{0, 4}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{6, 4}})
        QCOMPARE(raster.pixelAt(x, y), White);

    raster.halfCircle(3, 0, -3); // some black to clear
    raster.fillRect(Rect{-100, -100, 100, 100});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(raster.pixelAt(x, y), White);
}

void TestRasterSurface::sizeThatCannotBeHadLeavesAnEmptySurface()
{
    RasterSurface raster;
    QVERIFY(raster.setSize(490, 338));
    QVERIFY(!raster.setSize(100'000, 100'000));
    QCOMPARE(raster.width(), 0);
    QCOMPARE(raster.height(), 0);
    raster.fillRect(Rect{0, 0, 490, 338});
    raster.halfCircle(98, 270, 50);
    raster.copyPicture(0, 0, Picture{1, 1, {Black}});
    QVERIFY(raster.setSize(-5, 7)); // a negative size is an empty one
    QCOMPARE(raster.width(), 0);
    QVERIFY(raster.setSize(490, 338));
    QCOMPARE(raster.width(), 490);
}

void TestRasterSurface::sizeAtTheLimit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");
    static_assert(RasterSurface::MaxPixels == 16384 * 16384 && RasterSurface::MaxPixels + 1 == 17LL * 15790321);
    QTest::newRow("the largest bitmap exactly") << 16384 << 16384 << true;
    QTest::newRow("one pixel more") << 17 << 15790321 << false;
    QTest::newRow("one row more") << 16384 << 16385 << false;
    QTest::newRow("one column more") << 16385 << 16384 << false;
}

// Up to the limit a bitmap is had and drawn on to its far corner; one pixel past it is refused,
// and the next size is tried afresh.
void TestRasterSurface::sizeAtTheLimit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, accepted);
    RasterSurface raster;
    QVERIFY(raster.setSize(490, 338));
    QCOMPARE(raster.setSize(width, height), accepted);
    QCOMPARE(raster.width(), accepted ? width : 0);
    QCOMPARE(raster.height(), accepted ? height : 0);
    raster.copyPicture(width - 1, height - 1, Picture{1, 1, {Black}});
    QCOMPARE(raster.pixelAt(width - 1, height - 1), accepted ? Black : White);
    // Half circles reach the far corner too: the left end of a small one, the top of a huge one.
    if (accepted) {
        raster.fillRect(Rect{0, 0, width, height});
        raster.halfCircle(width, height - 1, 1);
        QCOMPARE(raster.pixelAt(width - 1, height - 1), Black);
        QCOMPARE(raster.pixelAt(width - 1, height - 2), White);
        raster.fillRect(Rect{width - 1, height - 1, width, height});
        const std::int32_t r = std::numeric_limits<std::int32_t>::max() - height;
        raster.halfCircle(width - 1, height - 1 + r, r);
        QCOMPARE(raster.pixelAt(width - 1, height - 1), Black);
        QCOMPARE(raster.pixelAt(0, height - 1), Black);
        QCOMPARE(raster.pixelAt(width - 1, height - 2), White);
    }
    QVERIFY(raster.setSize(490, 338));
    QCOMPARE(raster.width(), 490);
    QCOMPARE(raster.height(), 338);
}

// A strip 70 000 rows tall, taller than any window, crossed by a steep huge circle: it must show
// the same pixels as the same half circle drawn in shorter pieces, each clipped at other rows.
void TestRasterSurface::tallStripMatchesDrawingInPieces()
{
    constexpr std::int32_t width = 4;
    constexpr std::int32_t height = 70'000;
    constexpr std::int32_t piece = 30'000;
    // A huge circle whose right side runs steeply down the strip, from x 3 at its bottom row.
    constexpr std::int32_t r = 1'000'000'000;
    constexpr std::int32_t centreX = 3 - r;
    RasterSurface strip = whiteRaster(width, height);
    strip.halfCircle(centreX, height, r);
    int rowsWithCircle = 0;
    for (std::int32_t top = 0; top < height; top += piece) {
        const std::int32_t rows = std::min(piece, height - top);
        RasterSurface part = whiteRaster(width, rows);
        part.halfCircle(centreX, height - top, r);
        for (std::int32_t y = 0; y < rows; ++y) {
            bool circleInRow = false;
            for (std::int32_t x = 0; x < width; ++x) {
                QVERIFY2(strip.pixelAt(x, top + y) == part.pixelAt(x, y),
                         qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(top + y)));
                circleInRow = circleInRow || part.pixelAt(x, y) == Black;
            }
            rowsWithCircle += circleInRow ? 1 : 0;
        }
    }
    QCOMPARE(rowsWithCircle, height); // the circle crosses every row, so every row was compared with it
}

void TestRasterSurface::halfCircleIsTheMidpointCircle_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("r");
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    QTest::newRow("inside") << 60 << 50 << 30;
    QTest::newRow("radius 1") << 10 << 10 << 1;
    QTest::newRow("over every edge") << 60 << 70 << 90;
    QTest::newRow("centre left of the buffer") << -40 << 50 << 70;
    QTest::newRow("centre below the buffer") << 60 << 130 << 60;
    QTest::newRow("only its top, in the bottom row") << 60 << 1079 << 1000;
    QTest::newRow("huge, far away") << Min << Max << Max;
    QTest::newRow("negative radius: the lower half") << 60 << 30 << -25;
    QTest::newRow("lower half over every edge") << 60 << 10 << -90;
    QTest::newRow("the largest radius, its top in the buffer") << 60 << Max << Max - 40;
    QTest::newRow("radius -2^31, its bottom in the buffer") << 60 << Min + 40 << Min;
    QTest::newRow("radius -2^31, its right end in the buffer") << Min + 100 << 40 << Min;
    QTest::newRow("the largest radius, its left end in the buffer") << Max - 60 << 40 << Max - 100;
}

// Every pixel drawn, and no other, is one the midpoint rule puts on that half.
void TestRasterSurface::halfCircleIsTheMidpointCircle()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    RasterSurface half = whiteRaster(120, 80);
    half.halfCircle(x, y, r);
    QCOMPARE(blackPixels(half), expectedHalfCircle(120, 80, x, y, r));
    if (QByteArray(QTest::currentDataTag()) != "huge, far away")
        QVERIFY(!blackPixels(half).empty());
}

// The rows of small radii are kept once worked out, and forgotten when their room is full: drawn
// again and again, past both, past the largest radius kept and in both halves, every half circle
// is still the midpoint rule's.
void TestRasterSurface::keptRadiiDrawTheSamePixels()
{
    RasterSurface raster = whiteRaster(64, 48);
    std::int64_t rowsDrawn = 0;
    for (int round = 0; round < 2; ++round)
        for (int radius = 1; radius <= RasterSurface::MaxCachedRadius + 2; radius += radius < 1000 ? 1 : 7) {
            rowsDrawn += radius + 1;
            const int r = radius % 2 == 0 ? radius : -radius;
            // The buffer shows the circle's top (or bottom), its right end, or where it is steepest.
            const int up = r > 0 ? 1 : -1;
            const int cx = radius % 3 == 0 ? 32 : radius % 3 == 1 ? 60 - radius : 32 - radius * 7 / 10;
            const int cy = radius % 3 == 0 ? 24 + up * radius : radius % 3 == 1 ? 24 : 24 + up * radius * 7 / 10;
            raster.fillRect(Rect{0, 0, 64, 48});
            raster.halfCircle(cx, cy, r);
            const std::set<Pixel> black = blackPixels(raster);
            if (black != expectedHalfCircle(64, 48, cx, cy, r))
                QFAIL(qPrintable(QStringLiteral("radius %1, round %2").arg(r).arg(round)));
            QVERIFY(!black.empty());
        }
    QVERIFY(rowsDrawn > 2 * static_cast<std::int64_t>(RasterSurface::SpanCapacity)); // room was full twice
}

void TestRasterSurface::composedFrameMatchesReference_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("reference");
    QTest::newRow("subsonic, frame 104") << 5 << 104 << "frame104-subsonic.png";
    QTest::newRow("supersonic, frame 30") << 20 << 30 << "frame30-supersonic.png";
}

void TestRasterSurface::composedFrameMatchesReference()
{
    QFETCH(int, position);
    QFETCH(int, frame);
    QFETCH(QString, reference);
    DuckScene scene(QSize(490, 338), position);
    scene.stepTo(frame);
    const QImage composed = scene.image();
    const QString path = QStringLiteral(DOPPLER_SOURCE_DIR "/tests/simulation/data/") + reference;
    if (qEnvironmentVariableIsSet("DOPPLER_UPDATE_REFERENCES"))
        QVERIFY(composed.save(path));
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(path));
    QCOMPARE(composed, expected);
}

QTEST_APPLESS_MAIN(TestRasterSurface)
#include "tst_rastersurface.moc"
