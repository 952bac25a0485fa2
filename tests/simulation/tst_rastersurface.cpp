// The off-screen bitmap's pixels: arcs on the circle, clipping, pictures, failed sizes, a whole frame.
#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "duckscene.h"
#include "framecomposer.h"
#include "rastersurface.h"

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

void drawUpperHalf(RasterSurface& raster, qint64 x, qint64 y, qint64 r)
{
    raster.arc(x - r, y - r, x + r, y + r, x + r, y, x - r, y);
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
    void upperHalfCircle_data();
    void upperHalfCircle();
    void clippingMatchesUnclippedDrawing_data();
    void clippingMatchesUnclippedDrawing();
    void hugeRadiusAndFarCentres();
    void sweepFollowsStartAndEndRays();
    void zeroRadiusLeavesNoMark();
    void boxOnePixelAcrossMarksThatPixel();
    void upperHalfCircleIsThatArc_data();
    void upperHalfCircleIsThatArc();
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

void TestRasterSurface::upperHalfCircle_data()
{
    QTest::addColumn<int>("radius");
    for (int r : {1, 2, 3, 5, 20, 77, 100, 515})
        QTest::addRow("radius %d", r) << r;
}

void TestRasterSurface::upperHalfCircle()
{
    QFETCH(int, radius);
    const int cx = radius + 3;
    const int cy = radius + 3;
    RasterSurface raster = whiteRaster(2 * radius + 7, 2 * radius + 7);
    drawUpperHalf(raster, cx, cy, radius);
    const std::set<Pixel> black = blackPixels(raster);

    QVERIFY(black.count({cx + radius, cy})); // both ends on the source line
    QVERIFY(black.count({cx - radius, cy}));
    QVERIFY(black.count({cx, cy - radius}));
    for (const auto& [x, y] : black) {
        QVERIFY2(y <= cy, "drawn below the source line");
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
    drawUpperHalf(clipped, cx, cy, radius);
    drawUpperHalf(whole, cx + offsetX, cy + offsetY, radius);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            QVERIFY2(clipped.pixelAt(x, y) == whole.pixelAt(x + offsetX, y + offsetY),
                     qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
}

void TestRasterSurface::hugeRadiusAndFarCentres()
{
    // The top of a circle two billion pixels wide is a straight line through the buffer.
    RasterSurface raster = whiteRaster(400, 300);
    const qint64 r = 2'000'000'000;
    drawUpperHalf(raster, 200, 100 + r, r);
    const std::set<Pixel> black = blackPixels(raster);
    QCOMPARE(black.size(), std::size_t{400});
    for (const auto& pixel : black)
        QCOMPARE(pixel.second, 100);

    // Centres at the ends of the 32-bit range, and coordinates past any sensible range.
    raster.fillRect(Rect{0, 0, 400, 300});
    for (qint64 c : {qint64{std::numeric_limits<std::int32_t>::max()}, qint64{std::numeric_limits<std::int32_t>::min()}})
        drawUpperHalf(raster, c, c, 10'000);
    const qint64 far = std::numeric_limits<qint64>::max();
    raster.arc(-far, -far, far, far, far, 0, -far, 0);
    QVERIFY(blackPixels(raster).empty());
}

void TestRasterSurface::sweepFollowsStartAndEndRays()
{
    const int c = 30;
    const int r = 20;
    RasterSurface raster = whiteRaster(61, 61);
    // Counterclockwise on screen from the top to the left: the upper-left quarter.
    raster.arc(c - r, c - r, c + r, c + r, c, c - r, c - r, c);
    std::set<Pixel> black = blackPixels(raster);
    QVERIFY(black.count({c, c - r}) && black.count({c - r, c}));
    for (const auto& [x, y] : black)
        QVERIFY(x <= c && y <= c);

    // The other way round: the remaining three quarters.
    raster.fillRect(Rect{0, 0, 61, 61});
    raster.arc(c - r, c - r, c + r, c + r, c - r, c, c, c - r);
    black = blackPixels(raster);
    QVERIFY(black.count({c, c + r}) && black.count({c + r, c}));
    for (const auto& [x, y] : black)
        QVERIFY(x >= c || y >= c || x == c || y == c);

    // Start and end on one ray: the whole circle.
    raster.fillRect(Rect{0, 0, 61, 61});
    raster.arc(c - r, c - r, c + r, c + r, c + r, c, c + 2 * r, c);
    black = blackPixels(raster);
    QVERIFY(black.count({c, c + r}) && black.count({c, c - r}) && black.count({c - r, c}));

    // A start or an end at the centre gives no direction: it counts as the ray to the right.
    const auto arc = [&](int x3, int y3, int x4, int y4) {
        raster.fillRect(Rect{0, 0, 61, 61});
        raster.arc(c - r, c - r, c + r, c + r, x3, y3, x4, y4);
        return blackPixels(raster);
    };
    QCOMPARE(arc(c, c - r, c, c), arc(c, c - r, c + 1, c)); // from the top round to the right
    QCOMPARE(arc(c, c, c, c - r), arc(c + 1, c, c, c - r)); // the upper right quarter
}

void TestRasterSurface::zeroRadiusLeavesNoMark()
{
    RasterSurface raster = whiteRaster(10, 10);
    drawUpperHalf(raster, 5, 5, 0);
    QVERIFY(blackPixels(raster).empty());
}

void TestRasterSurface::boxOnePixelAcrossMarksThatPixel()
{
    // The smallest circle there is: a point, whichever way the arc is asked for, at the raster's
    // edges and corners too.
    for (const Pixel& at : {Pixel{4, 5}, Pixel{0, 0}, Pixel{9, 9}, Pixel{9, 0}, Pixel{0, 9}, Pixel{9, 4}}) {
        const auto [x, y] = at;
        RasterSurface upperHalf = whiteRaster(10, 10);
        upperHalf.arc(x, y, x + 1, y + 1, x + 1, y, x - 1, y);
        RasterSurface whole = whiteRaster(10, 10);
        whole.arc(x, y, x + 1, y + 1, x + 1, y, x + 1, y);
        QCOMPARE(blackPixels(upperHalf), std::set<Pixel>{at});
        QCOMPARE(blackPixels(whole), std::set<Pixel>{at});
    }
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
    raster.arc(-10, -10, 10, 10, 10, 0, 10, 0); // some black to clear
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
    drawUpperHalf(raster, 98, 270, 50);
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
    QVERIFY(raster.setSize(490, 338));
    QCOMPARE(raster.width(), 490);
    QCOMPARE(raster.height(), 338);
}

// A side of more than 65 534 pixels has more rows than the arc's column scratch holds, so arcs are
// drawn by another path there. A narrow strip 70 000 rows tall must show the same pixels as the
// same arc drawn in pieces short enough for the ordinary path.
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
    int rowsWithArc = 0;
    for (std::int32_t top = 0; top < height; top += piece) {
        const std::int32_t rows = std::min(piece, height - top);
        RasterSurface part = whiteRaster(width, rows);
        part.halfCircle(centreX, height - top, r);
        for (std::int32_t y = 0; y < rows; ++y) {
            bool arcInRow = false;
            for (std::int32_t x = 0; x < width; ++x) {
                QVERIFY2(strip.pixelAt(x, top + y) == part.pixelAt(x, y),
                         qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(top + y)));
                arcInRow = arcInRow || part.pixelAt(x, y) == Black;
            }
            rowsWithArc += arcInRow ? 1 : 0;
        }
    }
    QCOMPARE(rowsWithArc, height); // the arc crosses every row, so every row was compared with it
}

void TestRasterSurface::upperHalfCircleIsThatArc_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("r");
    QTest::newRow("inside") << 60 << 50 << 30;
    QTest::newRow("radius 1") << 10 << 10 << 1;
    QTest::newRow("over every edge") << 60 << 70 << 90;
    QTest::newRow("centre left of the buffer") << -40 << 50 << 70;
    QTest::newRow("centre below the buffer") << 60 << 130 << 60;
    QTest::newRow("only its top, in the bottom row") << 60 << 1079 << 1000;
    QTest::newRow("huge, far away") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max()
                                    << std::numeric_limits<int>::max();
    QTest::newRow("negative radius: the lower half") << 60 << 30 << -25;
}

// The caller saying "upper half" draws exactly what the general arc draws for those points.
void TestRasterSurface::upperHalfCircleIsThatArc()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    RasterSurface arc = whiteRaster(120, 80);
    const qint64 cx = x;
    const qint64 cy = y;
    const qint64 radius = r;
    arc.arc(cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, cx - radius, cy);
    RasterSurface half = whiteRaster(120, 80);
    half.halfCircle(x, y, r);
    QCOMPARE(blackPixels(half), blackPixels(arc));
    if (QByteArray(QTest::currentDataTag()) != "huge, far away")
        QVERIFY(!blackPixels(half).empty());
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
