// Hostile input to the model: client sizes whose bitmap cannot be had. A refused size leaves an
// empty bitmap, keeps the frame and is tried again. (Hostile frame-rate texts: tst_animation.)
#include <QTest>

#include <limits>

#include "composersetup.h"
#include "framecomposer.h"
#include "rastersurface.h"

using namespace doppler;

namespace {

int blackPixelCount(const RasterSurface& raster)
{
    int count = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            count += raster.pixelAt(x, y) == Black;
    return count;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void refusedClientSize_data();
    void refusedClientSize();
};

void TestBadInput::refusedClientSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const int most = std::numeric_limits<int>::max();
    QTest::newRow("just past the pixel limit") << 16385 << 16385;
    QTest::newRow("widest") << most << 1;
    QTest::newRow("tallest") << 1 << most;
    QTest::newRow("largest both ways") << most << most;
}

void TestBadInput::refusedClientSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    RasterSurface bitmap;
    CountingPresenter presenter;
    FrameComposer composer(bitmap, solidPicture(38, White), solidPicture(39, White), 490, 338);
    composer.resizeCycle(490, 338, presenter);
    for (int i = 0; i < 7; ++i)
        composer.stepCycle(presenter);
    const int presented = presenter.presented;

    // The bitmap cannot be had: it stays empty, the frame count stays, and the scene is shown.
    composer.resizeCycle(width, height, presenter);
    QCOMPARE(bitmap.width(), 0);
    QCOMPARE(bitmap.height(), 0);
    QCOMPARE(composer.state().frame, 7);
    QCOMPARE(presenter.presented, presented + 1);
    composer.stepCycle(presenter); // drawing into the empty bitmap does nothing
    QCOMPARE(composer.state().frame, 8);

    // The next resize tries again and composes the current frame at the new size.
    composer.resizeCycle(640, 480, presenter);
    QCOMPARE(bitmap.width(), 640);
    QCOMPARE(bitmap.height(), 480);
    QCOMPARE(composer.state().frame, 8);
    QCOMPARE(composer.state().startX, 128);
    QVERIFY(blackPixelCount(bitmap) > 0); // the wave fronts of frame 8
}

QTEST_APPLESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
