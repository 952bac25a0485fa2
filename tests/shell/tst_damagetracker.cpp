// Drawing through the damage tracker: the bitmap gets exactly the pixels that drawing directly gives,
// and showing only what the tracker calls changed leaves the same picture on screen as showing all.
#include "damagetracker.h"
#include "mainwindow.h"
#include "duckscene.h"
#include "scenewidget.h"
#include "shownscene.h"

#include <QAction>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "framecomposer.h"
#include "rastersurface.h"
#include "windowcontrols.h"

namespace {

// The region of every paint the watched widget gets.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
    QList<QRegion> regions;
};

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
    PartialScreen(const doppler::RasterSurface& bitmap, DamageTracker& damage)
        : raster(bitmap)
        , tracker(damage)
    {
    }

    void present() override
    {
        const std::optional<QRegion> changed = tracker.takeChanged();
        const int width = raster.width();
        const int height = raster.height();
        if (!changed || pixels.size() != static_cast<std::size_t>(width * height)) {
            pixels.assign(raster.pixels(), raster.pixels() + width * height);
            ++wholePresents;
        } else {
            for (const QRect& part : *changed)
                for (int y = part.top(); y <= part.bottom(); ++y)
                    std::memcpy(&pixels[static_cast<std::size_t>(y * width + part.left())],
                                raster.pixels() + y * width + part.left(), sizeof(std::uint32_t) * part.width());
            changedArea += Area(*changed);
            partialArea += std::int64_t{width} * height;
        }
        ++presents;
        // An empty bitmap may hold no buffer at all, and memcmp must not be given a null pointer.
        if (!pixels.empty() && std::memcmp(pixels.data(), raster.pixels(), sizeof(std::uint32_t) * pixels.size()) != 0)
            ++mismatches;
    }

    static std::int64_t Area(const QRegion& region)
    {
        std::int64_t area = 0;
        for (const QRect& part : region)
            area += std::int64_t{part.width()} * part.height();
        return area;
    }

    const doppler::RasterSurface& raster;
    DamageTracker& tracker;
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
    composer.state().applySpeedSetting(speedPosition, 20);
    return composer;
}

} // namespace

class TestDamageTracker : public QObject {
    Q_OBJECT

private slots:
    void framesAsDrawnDirectly_data();
    void framesAsDrawnDirectly();
    void everyHalfCircleIsCleared_data();
    void everyHalfCircleIsCleared();
    void partialFillsAsDrawnDirectly_data();
    void partialFillsAsDrawnDirectly();
    void windowShowsEachFrame();
};

void TestDamageTracker::framesAsDrawnDirectly_data()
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

void TestDamageTracker::framesAsDrawnDirectly()
{
    QFETCH(QSize, size);
    QFETCH(int, speedPosition);
    QFETCH(int, frames);
    QFETCH(QSize, resizedTo);
    QFETCH(double, maxShare);

    doppler::RasterSurface direct;
    doppler::RasterSurface tracked;
    DamageTracker tracker(tracked);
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

void TestDamageTracker::everyHalfCircleIsCleared_data()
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
void TestDamageTracker::everyHalfCircleIsCleared()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, r);
    doppler::RasterSurface raster;
    DamageTracker tracker(raster);
    QVERIFY(tracker.setSize(100, 80));
    tracker.fillRect(doppler::Rect{0, 0, 100, 80});
    QVERIFY(!tracker.takeChanged()); // after a resize all of it counts as changed
    tracker.halfCircle(x, y, r);
    const std::optional<QRegion> changed = tracker.takeChanged();
    QVERIFY(changed);
    for (int py = 0; py < 80; ++py)
        for (int px = 0; px < 100; ++px)
            if (raster.pixelAt(px, py) == doppler::Black)
                QVERIFY2(changed->contains(QPoint(px, py)), qPrintable(QStringLiteral("(%1, %2)").arg(px).arg(py)));
    if (r > 0)
        QVERIFY(changed->boundingRect().bottom() <= qint64{y} + 1);
    if (r < 0)
        QVERIFY(changed->boundingRect().top() >= qint64{y} - 1);

    tracker.copyPicture(-3, 70, doppler::Picture{8, 20, std::vector<std::uint32_t>(160, doppler::Black)});
    QVERIFY(std::count(raster.pixels(), raster.pixels() + 100 * 80, doppler::Black) > 0);
    tracker.fillRect(doppler::Rect{0, 0, 100, 80});
    QCOMPARE(std::count(raster.pixels(), raster.pixels() + 100 * 80, doppler::White), 100 * 80);
}

void TestDamageTracker::partialFillsAsDrawnDirectly_data()
{
    QTest::addColumn<doppler::Rect>("fill");
    // All but one row or column: only a fill of the whole bitmap may clear by what was drawn.
    QTest::newRow("all but the top row") << doppler::Rect{0, 1, 100, 80};
    QTest::newRow("all but the left column") << doppler::Rect{1, 0, 100, 80};
    QTest::newRow("all but the right column") << doppler::Rect{0, 0, 99, 80};
    QTest::newRow("all but the bottom row") << doppler::Rect{0, 0, 100, 79};
    QTest::newRow("the middle") << doppler::Rect{30, 20, 70, 60};
}

void TestDamageTracker::partialFillsAsDrawnDirectly()
{
    QFETCH(doppler::Rect, fill);
    doppler::RasterSurface direct;
    doppler::RasterSurface raster;
    DamageTracker tracker(raster);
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

// The real window, stepped one frame at a time: what reaches its backing store is the frame the
// bitmap held before the step, whole, although only the changed parts are painted.
void TestDamageTracker::windowShowsEachFrame()
{
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal ratio = form.devicePixelRatioF();
    QVERIFY(!shownScene(form).isNull());

    PaintRecorder painted;
    form.scene()->installEventFilter(&painted);
    const int sceneArea = form.scene()->width() * form.scene()->height();
    for (int step = 0; step < 40; ++step) {
        const QImage before = form.scene()->shownImage().copy();
        painted.regions.clear();
        controlsOf(form).stepAction->trigger();
        const QString difference = sceneDifference(shownScene(form), before, ratio);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
        // The first frames hold the duck and a few small fronts about it: a tenth of the scene.
        if (step < 4) {
            QVERIFY(!painted.regions.isEmpty());
            for (const QRegion& region : painted.regions) {
                const QRect box = region.boundingRect();
                QVERIFY2(box.width() * box.height() * 10 < sceneArea, qPrintable(QStringLiteral("step %1 repainted %2 × %3")
                                                                                  .arg(step).arg(box.width()).arg(box.height())));
            }
        }
    }
}

QTEST_MAIN(TestDamageTracker)
#include "tst_damagetracker.moc"
