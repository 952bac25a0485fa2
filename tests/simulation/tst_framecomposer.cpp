// The model's state and the frame cycles, checked through a recording surface.
#include <QTest>

#include <limits>

#include "composersetup.h"
#include "framecomposer.h"
#include "recordingsurface.h"

using namespace doppler;

namespace {

// A composer on a recording surface with the pictures' sizes, nothing composed yet.
struct Fixture {
    // Members are built in declaration order, and the composer's constructor receives this
    // surface, so the surface must stay declared first.
    RecordingSurface surface;
    FrameComposer composer;

    // The numbers 38 and 39 return in the log as "picture 38" and "picture 39", which is how the
    // tests tell the two poses apart.
    explicit Fixture(int width = 490, int height = 338)
        : composer(surface, solidPicture(38, 0xFFFFFFFFu), solidPicture(39, 0xFFFFFFFFu), width, height)
    {
        // Empties the log of anything written during construction, so that a test's first take()
        // returns only what its own calls drew.
        surface.take();
    }
    // Only moves forward; a target at or below the current frame does nothing. The log keeps the
    // output of every cycle passed, so tests call take() before they draw the scene they want to
    // compare.
    void stepTo(int frame)
    {
        while (composer.state().frame < frame)
            composer.stepCycle(surface);
    }
};

} // namespace

class TestFrameComposer : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void sourceLineFromClientSize_data();
    void sourceLineFromClientSize();
    void frames_data();
    void frames();
    void oldestFrontsDropAfterFrame104();
    void atRestFrontsAreConcentric();
    void supersonicFrontsTrailTheSource();
    void cycleOrder();
    void resizeKeepsTheFrameAndMovesTheStart();
    void sourceInvariantAfterStepAndReset();
    void counterWrapsAtThe32BitLimit();
};

void TestFrameComposer::initialValues()
{
    Fixture f;
    const SimulationState& s = f.composer.state();
    QCOMPARE(s.frame, 0);
    QCOMPARE(s.emissionPeriod, 4);
    QCOMPARE(s.waveSpeed, 5);
    // Fronts are numbered from 0, so a last front of 25 allows 26 of them at once.
    QCOMPARE(s.lastWaveFront, 25);
    QCOMPARE(s.speedRatio, 0.2);
    QCOMPARE(s.sourceSpeed, 1);
    QCOMPARE(s.sourceX, 0); // set by the first step or reset
}

void TestFrameComposer::sourceLineFromClientSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("lineY");
    // The source starts at a fifth of the width and runs at four fifths of the height, both cut to
    // whole pixels: 490 / 5 is 98, and 338 × 4 / 5 is 270.4, giving 270.
    QTest::newRow("designed size") << 490 << 338 << 98 << 270;
    QTest::newRow("truncates") << 9 << 9 << 1 << 7;
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
    QTest::newRow("4K") << 3840 << 2160 << 768 << 1728;
}

void TestFrameComposer::sourceLineFromClientSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, startX);
    QFETCH(int, lineY);
    Fixture f(width, height);
    QCOMPARE(f.composer.state().startX, startX);
    QCOMPARE(f.composer.state().lineY, lineY);
}

void TestFrameComposer::frames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QStringList>("drawing");
    // The picture's corner is 38 left of the source and 19 above its line: 98 - 38 = 60 and 270 -
    // 19 = 251. Even frames use picture 39 and odd ones picture 38.
    QTest::newRow("frame 0: second pose, a front of radius 0")
        << 0 << QStringList{"picture 39 at 60,251", waveFrontArc(98, 270, 0)};
    QTest::newRow("frame 1: first pose, radius 5")
        << 1 << QStringList{"picture 38 at 61,251", waveFrontArc(98, 270, 5)};
    // Every fourth frame emits a front where the source then is. At frame 4 that is 98 + 4 = 102,
    // while the front from frame 0 stays centred on 98 and has grown to 4 × 5 = 20.
    QTest::newRow("frame 4: a new front at the source")
        << 4 << QStringList{"picture 39 at 64,251", waveFrontArc(102, 270, 0), waveFrontArc(98, 270, 20)};
}

void TestFrameComposer::frames()
{
    QFETCH(int, frame);
    QFETCH(QStringList, drawing);
    Fixture f;
    // For frame 0 this takes no step, so sourceX still has its initial 0. The expected drawing is
    // nevertheless at the start position, so drawScene must not depend on an earlier step or
    // reset.
    f.stepTo(frame);
    f.surface.take();
    f.composer.drawScene(f.surface);
    QCOMPARE(f.surface.log, drawing);
}

void TestFrameComposer::oldestFrontsDropAfterFrame104()
{
    Fixture f;
    // By frame 104 fronts have been emitted at 0, 4, … 104, which makes 27, one over the limit.
    // The one from frame 0 is dropped, and the oldest left, from frame 4, has age 100 and radius
    // 500.
    f.stepTo(104);
    f.surface.take();
    f.composer.drawScene(f.surface);
    QStringList arcs = f.surface.arcs();
    QCOMPARE(arcs.size(), 26);
    QCOMPARE(arcs.first(), waveFrontArc(104 + 98, 270, 0)); // youngest first
    QCOMPARE(arcs.last(), waveFrontArc(102, 270, 500));

    // No front is emitted between 104 and 108, so the same 26 remain and only grow. The oldest is
    // now 103 frames old, with radius 515 and its centre still at 102.
    f.stepTo(107);
    f.surface.take();
    f.composer.drawScene(f.surface);
    arcs = f.surface.arcs();
    QCOMPARE(arcs.size(), 26);
    QCOMPARE(arcs.last(), waveFrontArc(107 - 103 + 98, 270, 515));
}

void TestFrameComposer::atRestFrontsAreConcentric()
{
    Fixture f;
    setSliderSpeed(f.composer.state(), 0);
    // Frame 9 holds the fronts from frames 8, 4 and 0, with ages 1, 5 and 9 and radii 5, 25 and
    // 45. With a source speed of 0 they share one centre.
    f.stepTo(9);
    f.surface.take();
    f.composer.drawScene(f.surface);
    QCOMPARE(f.surface.log, (QStringList{"picture 38 at 60,251", waveFrontArc(98, 270, 5),
                                         waveFrontArc(98, 270, 25), waveFrontArc(98, 270, 45)}));
}

void TestFrameComposer::supersonicFrontsTrailTheSource()
{
    Fixture f;
    setSliderSpeed(f.composer.state(), 20);
    QCOMPARE(f.composer.state().sourceSpeed, 10);
    // At frame 40 the source is at 98 + 400 = 498. The front from frame 0 is centred on 98 with
    // radius 200, so it reaches only 298 and the source has outrun it.
    f.stepTo(40);
    f.surface.take();
    f.composer.drawScene(f.surface);
    const QStringList arcs = f.surface.arcs();
    QCOMPARE(arcs.size(), 11);
    // Each front of age a is centred 10a behind the source and reaches 5a ahead of its centre.
    for (int i = 0; i < arcs.size(); ++i)
        QCOMPARE(arcs[i], waveFrontArc(98 + 400 - 40 * i, 270, 20 * i));
}

void TestFrameComposer::cycleOrder()
{
    Fixture f;
    // Each take() also clears the log, so the three expectations cover one cycle each and depend
    // on this order. A resize, like a reset, composes and then presents, so the new size shows
    // without waiting for a step.
    f.composer.resizeCycle(490, 338, f.surface);
    QCOMPARE(f.surface.take(), (QStringList{"size 490x338", "fill 0,0,490,338", "picture 39 at 60,251",
                                            waveFrontArc(98, 270, 0), "present"}));
    f.composer.stepCycle(f.surface); // shows the previous frame, then composes frame 1
    QCOMPARE(f.surface.take(), (QStringList{"present", "fill 0,0,490,338", "picture 38 at 61,251",
                                            waveFrontArc(98, 270, 5)}));
    f.composer.resetCycle(f.surface); // composes frame 0, then shows it at once
    QCOMPARE(f.surface.take(), (QStringList{"fill 0,0,490,338", "picture 39 at 60,251",
                                            waveFrontArc(98, 270, 0), "present"}));
}

void TestFrameComposer::resizeKeepsTheFrameAndMovesTheStart()
{
    Fixture f;
    f.stepTo(10);
    // Only the start position and the line follow the new size. The source moves to 200 + 10 =
    // 210, and since the frame is still 10, the even pose remains.
    f.composer.resizeCycle(1000, 500, f.surface);
    const SimulationState& s = f.composer.state();
    QCOMPARE(s.frame, 10);
    QCOMPARE(s.startX, 200);
    QCOMPARE(s.lineY, 400);
    QVERIFY(f.surface.log.contains("picture 39 at 172,381")); // 10 + 200 - 38, 400 - 19
}

void TestFrameComposer::sourceInvariantAfterStepAndReset()
{
    Fixture f;
    setSliderSpeed(f.composer.state(), 13); // 7 px a frame
    // Checked after every step because sourceX is stored beside the values it derives from and
    // must be renewed with each frame. After the fifth step it is 98 + 5 × 7 = 133.
    for (int i = 0; i < 5; ++i) {
        f.composer.stepCycle(f.surface);
        const SimulationState& s = f.composer.state();
        QCOMPARE(s.sourceX, s.startX + s.frame * s.sourceSpeed);
    }
    f.composer.resetCycle(f.surface);
    QCOMPARE(f.composer.state().frame, 0);
    QCOMPARE(f.composer.state().sourceX, 98);
}

void TestFrameComposer::counterWrapsAtThe32BitLimit()
{
    Fixture f;
    setSliderSpeed(f.composer.state(), 20);
    // The next step must wrap from the largest to the smallest value. Signed overflow is undefined
    // in C++, so the counter and the product with the speed need wrapping arithmetic.
    f.composer.state().frame = std::numeric_limits<std::int32_t>::max();
    f.composer.stepCycle(f.surface);
    const SimulationState& s = f.composer.state();
    QCOMPARE(s.frame, std::numeric_limits<std::int32_t>::min());
    // -2^31 × 10 wraps to 0 in 32 bits.
    QCOMPARE(s.sourceX, 98);
    QCOMPARE(f.surface.arcs().size(), 0); // a negative count has no wave fronts

    // A negative odd count shows the first pose.
    f.composer.state().frame = -3;
    // C++ division truncates towards zero, so -3 / 4 is 0, and -3 % 2 is -1. A pose test that
    // compares the remainder with 1 would take this odd count for an even one.
    f.surface.take();
    f.composer.drawScene(f.surface);
    QVERIFY(f.surface.log.first().startsWith("picture 38 "));
    QCOMPARE(f.surface.arcs().size(), 1); // -3 div 4 is 0: one front, of age -3
}

QTEST_APPLESS_MAIN(TestFrameComposer)
#include "tst_framecomposer.moc"
