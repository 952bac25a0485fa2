// Drawing through the change tracker: the bitmap gets exactly the pixels that drawing directly
// gives, however it clears, and showing only what the tracker calls changed leaves the same
// picture on screen as showing all.
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <limits>
#include <optional>
#include <vector>

#include "changetracker.h"
#include "duckscene.h"
#include "framecomposer.h"
#include "rastersurface.h"

namespace {

bool covered(std::span<const doppler::Rect> parts, int x, int y)
{
    return std::any_of(parts.begin(), parts.end(), [&](const doppler::Rect& part) {
        return x >= part.left && x < part.right && y >= part.top && y < part.bottom;
    });
}

bool samePixels(const doppler::RasterSurface& a, const doppler::RasterSurface& b)
{
    return a.width() == b.width() && a.height() == b.height()
        && (a.width() * a.height() == 0
            || std::memcmp(a.pixels(), b.pixels(), sizeof(std::uint32_t) * static_cast<std::size_t>(a.width() * a.height()))
                   == 0);
}

// A screen that takes from the bitmap only what the tracker calls changed, and counts the
// presents after which it does not match the bitmap.
class PartialScreen final : public doppler::Presenter {
public:
    PartialScreen(const doppler::RasterSurface& bitmap, doppler::ChangeTracker& damage)
        : raster(bitmap)
        , tracker(damage)
    {
    }

    void present() override
    {
        const auto changed = tracker.takeChanged();
        const int width = raster.width();
        const int height = raster.height();
        if (!changed || pixels.size() != static_cast<std::size_t>(width * height)) {
            pixels.assign(raster.pixels(), raster.pixels() + width * height);
            ++wholePresents;
        } else {
            for (const doppler::Rect& part : *changed) {
                for (int y = part.top; y < part.bottom; ++y)
                    std::memcpy(&pixels[static_cast<std::size_t>(y * width + part.left)], raster.pixels() + y * width + part.left,
                                sizeof(std::uint32_t) * static_cast<std::size_t>(std::max(0, part.right - part.left)));
                changedArea += Area(part);
            }
            partialArea += std::int64_t{width} * height;
        }
        ++presents;
        // An empty bitmap may hold no buffer at all, and memcmp must not be given a null pointer.
        if (!pixels.empty() && std::memcmp(pixels.data(), raster.pixels(), sizeof(std::uint32_t) * pixels.size()) != 0)
            ++mismatches;
    }

    static std::int64_t Area(const doppler::Rect& rect)
    {
        return std::int64_t{std::max(0, rect.right - rect.left)} * std::max(0, rect.bottom - rect.top);
    }

    const doppler::RasterSurface& raster;
    doppler::ChangeTracker& tracker;
    std::vector<std::uint32_t> pixels;
    int presents = 0;
    int wholePresents = 0;
    int mismatches = 0;
    std::int64_t changedArea = 0; // of the partial presents
    std::int64_t partialArea = 0; // of the bitmap at those presents
};

doppler::FrameComposer makeComposer(doppler::DrawingSurface& surface, int speedPosition)
{
    doppler::FrameComposer composer = duckComposer(surface);
    setSliderSpeed(composer.state(), speedPosition);
    return composer;
}

} // namespace

class TestChangeTracker : public QObject {
    Q_OBJECT

private slots:
    void framesAsDrawnDirectly_data();
    void framesAsDrawnDirectly();
    void everyHalfCircleIsCleared_data();
    void everyHalfCircleIsCleared();
    void partialFillsAsDrawnDirectly_data();
    void partialFillsAsDrawnDirectly();
    void changedPartsHugTheArc_data();
    void changedPartsHugTheArc();
    void moreShapesThanKept();
    void bandsAlikeMakeOneRectangle();
    void tallBitmaps_data();
    void tallBitmaps();
};

void TestChangeTracker::framesAsDrawnDirectly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("speedPosition");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("resizedTo"); // at half the frames; invalid for none
    QTest::addColumn<double>("maxShare"); // of the bitmap that partial presents may take, on average

    QTest::newRow("designed size, 0.5: fronts dropped, duck gone") << QSize(490, 338) << 5 << 300 << QSize() << 0.8;
    QTest::newRow("source at rest") << QSize(490, 338) << 0 << 120 << QSize() << 0.8;
    QTest::newRow("supersonic, full HD") << QSize(1920, 1080) << 20 << 120 << QSize() << 0.2;
    QTest::newRow("tiny: everything crosses the edges") << QSize(30, 20) << 10 << 120 << QSize() << 1.0;
    QTest::newRow("resized while running") << QSize(490, 338) << 10 << 160 << QSize(700, 250) << 0.8;
    QTest::newRow("shrunk to nothing and back") << QSize(490, 338) << 5 << 60 << QSize(0, 0) << 0.8;
}

void TestChangeTracker::framesAsDrawnDirectly()
{
    QFETCH(QSize, size);
    QFETCH(int, speedPosition);
    QFETCH(int, frames);
    QFETCH(QSize, resizedTo);
    QFETCH(double, maxShare);

    doppler::RasterSurface direct;
    doppler::RasterSurface tracked;
    doppler::ChangeTracker tracker(tracked);
    doppler::FrameComposer directComposer = makeComposer(direct, speedPosition);
    doppler::FrameComposer trackedComposer = makeComposer(tracker, speedPosition);
    CountingPresenter nothing;
    PartialScreen screen(tracked, tracker);

    directComposer.resizeCycle(size.width(), size.height(), nothing);
    trackedComposer.resizeCycle(size.width(), size.height(), screen);
    QVERIFY(samePixels(direct, tracked));
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == frames / 2 && resizedTo.isValid()) {
            directComposer.resizeCycle(resizedTo.width(), resizedTo.height(), nothing);
            trackedComposer.resizeCycle(resizedTo.width(), resizedTo.height(), screen);
            if (resizedTo.isEmpty()) { // and back again
                directComposer.resizeCycle(size.width(), size.height(), nothing);
                trackedComposer.resizeCycle(size.width(), size.height(), screen);
            }
        }
        directComposer.stepCycle(nothing);
        trackedComposer.stepCycle(screen);
        QVERIFY2(samePixels(direct, tracked), qPrintable(QStringLiteral("frame %1").arg(frame)));
    }
    directComposer.resetCycle(nothing);
    trackedComposer.resetCycle(screen);
    QVERIFY(samePixels(direct, tracked));

    QCOMPARE(screen.mismatches, 0);
    // Only a resize shows everything; the rest show a part.
    QCOMPARE(screen.wholePresents, 1 + (resizedTo.isValid() ? (resizedTo.isEmpty() ? 2 : 1) : 0));
    const double share = static_cast<double>(screen.changedArea) / static_cast<double>(screen.partialArea);
    QVERIFY2(share <= maxShare, qPrintable(QString::number(share)));
}

void TestChangeTracker::everyHalfCircleIsCleared_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("r");
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();

    QTest::newRow("upper half") << 40 << 40 << 20;
    QTest::newRow("lower half") << 40 << 40 << -20;
    QTest::newRow("radius 1") << 40 << 40 << 1;
    QTest::newRow("radius 0") << 40 << 40 << 0;
    QTest::newRow("upper half over every edge") << 50 << 60 << 80;
    QTest::newRow("lower half over every edge") << 50 << 20 << -80;
    QTest::newRow("upper half, centre far below") << 30 << 1030 << 1000;
    QTest::newRow("lower half, centre far above") << 30 << -960 << -1000;
    QTest::newRow("upper half of the largest radius up") << 50 << Max << Max - 40;
    QTest::newRow("lower half of radius 2^31") << 50 << Min + 40 << Min;
}

// Clearing only what the tracker counts as drawn must leave nothing behind, and what it counts as
// drawn is the half drawn, not the whole circle's box.
void TestChangeTracker::everyHalfCircleIsCleared()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    QVERIFY(tracker.setSize(100, 80));
    tracker.fillRect(doppler::Rect{0, 0, 100, 80});
    QVERIFY(!tracker.takeChanged()); // after a resize all of it counts as changed
    tracker.halfCircle(x, y, r);
    const auto changed = tracker.takeChanged();
    QVERIFY(changed);
    for (int py = 0; py < 80; ++py)
        for (int px = 0; px < 100; ++px)
            if (raster.pixelAt(px, py) == doppler::Black)
                QVERIFY2(covered(*changed, px, py), qPrintable(QStringLiteral("(%1, %2)").arg(px).arg(py)));

    tracker.copyPicture(-3, 70, doppler::Picture{8, 20, std::vector<std::uint32_t>(160, doppler::Black)});
    QVERIFY(std::count(raster.pixels(), raster.pixels() + 100 * 80, doppler::Black) > 0);
    tracker.fillRect(doppler::Rect{0, 0, 100, 80});
    QCOMPARE(std::count(raster.pixels(), raster.pixels() + 100 * 80, doppler::White), 100 * 80);
}

void TestChangeTracker::partialFillsAsDrawnDirectly_data()
{
    QTest::addColumn<doppler::Rect>("fill");
    // All but one row or column: only a fill of the whole bitmap may clear by what was drawn.
    QTest::newRow("all but the top row") << doppler::Rect{0, 1, 100, 80};
    QTest::newRow("all but the left column") << doppler::Rect{1, 0, 100, 80};
    QTest::newRow("all but the right column") << doppler::Rect{0, 0, 99, 80};
    QTest::newRow("all but the bottom row") << doppler::Rect{0, 0, 100, 79};
    QTest::newRow("the middle") << doppler::Rect{30, 20, 70, 60};
}

void TestChangeTracker::partialFillsAsDrawnDirectly()
{
    QFETCH(doppler::Rect, fill);
    doppler::RasterSurface direct;
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    for (doppler::DrawingSurface* surface : std::initializer_list<doppler::DrawingSurface*>{&direct, &tracker}) {
        QVERIFY(surface->setSize(100, 80));
        surface->fillRect(doppler::Rect{0, 0, 100, 80});
        surface->halfCircle(50, 40, 50); // a circle through all four edges, in its two halves
        surface->halfCircle(50, 40, -50);
        surface->fillRect(fill);
    }
    QVERIFY(samePixels(direct, raster));
    // What is left of the circle still counts as drawn: the next whole fill clears it.
    tracker.fillRect(doppler::Rect{0, 0, 100, 80});
    QCOMPARE(std::count(raster.pixels(), raster.pixels() + 100 * 80, doppler::White), 100 * 80);
}

void TestChangeTracker::changedPartsHugTheArc_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("r");
    QTest::newRow("upper half, whole") << 500 << 600 << 400;
    QTest::newRow("lower half, whole") << 500 << 100 << -400;
    QTest::newRow("upper half, cut by the top and the left") << 100 << 300 << 450;
    QTest::newRow("lower half, cut by the bottom and the right") << 900 << 400 << -450;
    QTest::newRow("small, inside one band") << 300 << 200 << 3;
    QTest::newRow("a front of the designed scene") << 99 << 270 << 515;
}

// Each changed part reaches no more than a few pixels beyond the arc's own pixels in its rows: the
// inside of a front's box is not copied where the front does not come near it.
void TestChangeTracker::changedPartsHugTheArc()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    constexpr int Width = 1000;
    constexpr int Height = 700;
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    QVERIFY(tracker.setSize(Width, Height));
    tracker.fillRect(doppler::Rect{0, 0, Width, Height});
    (void)tracker.takeChanged();
    (void)tracker.takeChanged(); // nothing drawn now nor when last shown
    tracker.halfCircle(x, y, r);
    const auto changed = tracker.takeChanged();
    QVERIFY(changed);
    QVERIFY(!changed->empty());
    for (const doppler::Rect& part : *changed) {
        // The arc's farthest pixel from the centre's column in these rows, and its rows.
        int reach = -1;
        int top = Height;
        int bottom = -1;
        for (int py = part.top; py < part.bottom; ++py)
            for (int px = 0; px < Width; ++px)
                if (raster.pixelAt(px, py) == doppler::Black) {
                    reach = std::max(reach, std::abs(px - x));
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                }
        const int left = std::max(0, x - reach);
        const int right = std::min(Width, x + reach + 1);
        const QString where = QStringLiteral("part [%1, %2) × [%3, %4), arc's columns [%5, %6), rows [%7, %8]")
                                  .arg(part.left).arg(part.right).arg(part.top).arg(part.bottom)
                                  .arg(left).arg(right).arg(top).arg(bottom);
        QVERIFY2(reach >= 0, qPrintable(where));
        QVERIFY2(part.top == top && part.bottom == bottom + 1, qPrintable(where));
        QVERIFY2(part.left <= left && part.right >= right, qPrintable(where));
        QVERIFY2(left - part.left <= 4 && part.right - right <= 4, qPrintable(where));
    }
}

// Past the shapes the tracker keeps, a clear still whitens everything drawn, and the next frame is
// kept shape by shape again.
void TestChangeTracker::moreShapesThanKept()
{
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    QVERIFY(tracker.setSize(800, 600));
    tracker.fillRect(doppler::Rect{0, 0, 800, 600});
    for (int round = 0; round < 2; ++round) {
        const int shapes = round == 0 ? static_cast<int>(doppler::ChangeTracker::MaxShapes) * 2 : 3;
        for (int i = 0; i < shapes; ++i)
            tracker.halfCircle(37 * i % 800, 13 * i % 600, (i % 2 == 0 ? 1 : -1) * (5 + 7 * i % 90));
        QVERIFY(std::count(raster.pixels(), raster.pixels() + 800 * 600, doppler::Black) > 0);
        tracker.fillRect(doppler::Rect{0, 0, 800, 600});
        QCOMPARE(std::count(raster.pixels(), raster.pixels() + 800 * 600, doppler::White), 800 * 600);
    }
}

// What is drawn across several bands at the same columns is shown as one rectangle: each one is a
// request to the window system.
void TestChangeTracker::bandsAlikeMakeOneRectangle()
{
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    QVERIFY(tracker.setSize(300, 400));
    tracker.fillRect(doppler::Rect{0, 0, 300, 400});
    (void)tracker.takeChanged();
    tracker.copyPicture(0, 10, doppler::Picture{300, 190, std::vector<std::uint32_t>(300 * 190, doppler::Black)});
    const auto changed = tracker.takeChanged();
    QVERIFY(changed);
    QCOMPARE(changed->size(), std::size_t{1});
    QCOMPARE(changed->front().left, 0);
    QCOMPARE(changed->front().top, 10);
    QCOMPARE(changed->front().right, 300);
    QCOMPARE(changed->front().bottom, 200);
}

void TestChangeTracker::tallBitmaps_data()
{
    QTest::addColumn<int>("height");
    // Past 256 bands of 64 rows the bands grow; heights just past a multiple of 256 round up.
    QTest::newRow("256 bands of 64 rows and one row") << 16385;
    QTest::newRow("256 bands of 70 rows and one row") << 256 * 70 + 1;
    QTest::newRow("256 bands of 4096 rows and one row") << 256 * 4096 + 1;
}

// On the tallest bitmaps every row still lies in a band: what is drawn at the very bottom is shown
// and cleared.
void TestChangeTracker::tallBitmaps()
{
    QFETCH(int, height);
    doppler::RasterSurface raster;
    doppler::ChangeTracker tracker(raster);
    QVERIFY(tracker.setSize(3, height));
    tracker.fillRect(doppler::Rect{0, 0, 3, height});
    (void)tracker.takeChanged();
    tracker.halfCircle(1, height - 1, 1);
    tracker.copyPicture(0, height - 1, doppler::Picture{1, 1, {doppler::Black}});
    const auto changed = tracker.takeChanged();
    QVERIFY(changed);
    for (int y = height - 2; y < height; ++y)
        for (int x = 0; x < 3; ++x)
            if (raster.pixelAt(x, y) == doppler::Black)
                QVERIFY2(covered(*changed, x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    QCOMPARE(raster.pixelAt(0, height - 1), doppler::Black);
    tracker.fillRect(doppler::Rect{0, 0, 3, height});
    QCOMPARE(raster.pixelAt(0, height - 1), doppler::White);
    QCOMPARE(raster.pixelAt(2, height - 1), doppler::White);
}

QTEST_MAIN(TestChangeTracker)
#include "tst_changetracker.moc"
