// Once the bitmap has its size, a frame step allocates nothing: counted by replacing operator new.
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

#include "changetracker.h"
#include "composersetup.h"
#include "framecomposer.h"
#include "rastersurface.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace doppler;

class TestNoAllocation : public QObject {
    Q_OBJECT
private slots:
    void stepsAndResetsAllocateNothing_data();
    void stepsAndResetsAllocateNothing();
};

void TestNoAllocation::stepsAndResetsAllocateNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("tracked"); // drawn through the change tracker, as the program draws
    QTest::newRow("designed size, subsonic") << 490 << 338 << 5 << false;
    QTest::newRow("full HD, supersonic") << 1920 << 1080 << 20 << false;
    QTest::newRow("designed size, subsonic, tracked") << 490 << 338 << 5 << true;
    QTest::newRow("full HD, supersonic, tracked") << 1920 << 1080 << 20 << true;
}

void TestNoAllocation::stepsAndResetsAllocateNothing()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, position);
    QFETCH(bool, tracked);
    RasterSurface raster;
    ChangeTracker tracker(raster);
    DrawingSurface& surface = tracked ? static_cast<DrawingSurface&>(tracker) : raster;
    FrameComposer composer(surface, solidPicture(38, Black), solidPicture(39, Black), width, height);
    setSliderSpeed(composer.state(), position);
    CountingPresenter presenter;
    composer.resizeCycle(width, height, presenter); // the first frame at this size

    const long before = allocations.load();
    for (int i = 0; i < 300; ++i) {
        composer.stepCycle(presenter);
        if (tracked)
            (void)tracker.takeChanged();
    }
    composer.resetCycle(presenter);
    composer.resizeCycle(width - 1, height - 1, presenter); // smaller: the buffer is reused
    QCOMPARE(allocations.load() - before, 0L);
    QVERIFY(composer.state().frame == 0);

    // The counter sees allocations at all: a bigger buffer needs one.
    composer.resizeCycle(width * 2, height * 2, presenter);
    QVERIFY(allocations.load() - before > 0);
}

QTEST_APPLESS_MAIN(TestNoAllocation)
#include "tst_noallocation.moc"
