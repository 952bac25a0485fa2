// The model's state and the frame cycles, checked through a recording surface.
#include <QTest>

#include <limits>

#include "composersetup.h"
#include "framecomposer.h"
#include "recordingsurface.h"

using namespace doppler;

namespace {

// A composer as the window sets it up: bitmap, client size, pictures, built-in values.
struct Fixture {
    RecordingSurface surface;
    FrameComposer composer;

    explicit Fixture(int width = 490, int height = 338)
    {
        SetUpComposer(composer, surface, SolidPicture(38, 0xFFFFFFFFu), SolidPicture(39, 0xFFFFFFFFu), width, height);
        surface.Take();
    }
    void StepTo(int frame)
    {
        while (composer.State().DrawCounter < frame)
            composer.StepCycle(surface);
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
    void resizeWithoutBitmapOnlyPresents();
    void resizeKeepsTheFrameAndMovesTheStart();
    void sourceInvariantAfterStepAndReset();
    void counterWrapsAtThe32BitLimit();
    void noFrontsBeforeTheModelIsInitialised();
};

void TestFrameComposer::initialValues()
{
    Fixture f;
    const SimulationState& s = f.composer.State();
    QCOMPARE(s.DrawCounter, 0);
    QCOMPARE(s.TimePeriod, 4);
    QCOMPARE(s.WaveSpeed, 5);
    QCOMPARE(s.MaxWaveFronts, 25);
    QCOMPARE(s.VelRatio, 0.2);
    QCOMPARE(s.SourceSpeed, 1);
    QCOMPARE(s.Xs, 0); // set by the first step or reset
}

void TestFrameComposer::sourceLineFromClientSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("xs0");
    QTest::addColumn<int>("ys0");
    QTest::newRow("designed size") << 490 << 338 << 98 << 270;
    QTest::newRow("truncates") << 9 << 9 << 1 << 7;
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
    QTest::newRow("4K") << 3840 << 2160 << 768 << 1728;
}

void TestFrameComposer::sourceLineFromClientSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, xs0);
    QFETCH(int, ys0);
    Fixture f(width, height);
    QCOMPARE(f.composer.State().Xs0, xs0);
    QCOMPARE(f.composer.State().Ys0, ys0);
}

void TestFrameComposer::frames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QStringList>("drawing");
    QTest::newRow("frame 0: second pose, a front of radius 0")
        << 0 << QStringList{"picture 39 at 60,251", WaveFrontArc(98, 270, 0)};
    QTest::newRow("frame 1: first pose, radius 5")
        << 1 << QStringList{"picture 38 at 61,251", WaveFrontArc(98, 270, 5)};
    QTest::newRow("frame 4: a new front at the source")
        << 4 << QStringList{"picture 39 at 64,251", WaveFrontArc(102, 270, 0), WaveFrontArc(98, 270, 20)};
}

void TestFrameComposer::frames()
{
    QFETCH(int, frame);
    QFETCH(QStringList, drawing);
    Fixture f;
    f.StepTo(frame);
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    QCOMPARE(f.surface.Log, drawing);
}

void TestFrameComposer::oldestFrontsDropAfterFrame104()
{
    Fixture f;
    f.StepTo(104);
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    QStringList arcs = f.surface.Arcs();
    QCOMPARE(arcs.size(), 26);
    QCOMPARE(arcs.first(), WaveFrontArc(104 + 98, 270, 0)); // youngest first
    QCOMPARE(arcs.last(), WaveFrontArc(102, 270, 500));

    f.StepTo(107);
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    arcs = f.surface.Arcs();
    QCOMPARE(arcs.size(), 26);
    QCOMPARE(arcs.last(), WaveFrontArc(107 - 103 + 98, 270, 515));
}

void TestFrameComposer::atRestFrontsAreConcentric()
{
    Fixture f;
    f.composer.State().ApplySpeedSetting(0, 20);
    f.StepTo(9);
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    QCOMPARE(f.surface.Log, (QStringList{"picture 38 at 60,251", WaveFrontArc(98, 270, 5),
                                         WaveFrontArc(98, 270, 25), WaveFrontArc(98, 270, 45)}));
}

void TestFrameComposer::supersonicFrontsTrailTheSource()
{
    Fixture f;
    f.composer.State().ApplySpeedSetting(20, 20);
    QCOMPARE(f.composer.State().SourceSpeed, 10);
    f.StepTo(40);
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    const QStringList arcs = f.surface.Arcs();
    QCOMPARE(arcs.size(), 11);
    // Each front of age a is centred 10a behind the source and reaches 5a ahead of its centre.
    for (int i = 0; i < arcs.size(); ++i)
        QCOMPARE(arcs[i], WaveFrontArc(98 + 400 - 40 * i, 270, 20 * i));
}

void TestFrameComposer::cycleOrder()
{
    Fixture f;
    f.composer.ResizeCycle(490, 338, f.surface);
    QCOMPARE(f.surface.Take(), (QStringList{"size 490x338", "fill 0,0,490,338", "picture 39 at 60,251",
                                            WaveFrontArc(98, 270, 0), "present"}));
    f.composer.StepCycle(f.surface); // shows the previous frame, then composes frame 1
    QCOMPARE(f.surface.Take(), (QStringList{"present", "fill 0,0,490,338", "picture 38 at 61,251",
                                            WaveFrontArc(98, 270, 5)}));
    f.composer.ResetCycle(f.surface); // composes frame 0, then shows it at once
    QCOMPARE(f.surface.Take(), (QStringList{"fill 0,0,490,338", "picture 39 at 60,251",
                                            WaveFrontArc(98, 270, 0), "present"}));
    f.composer.PaintCycle(f.surface);
    QCOMPARE(f.surface.Take(), QStringList{"present"});
}

void TestFrameComposer::resizeWithoutBitmapOnlyPresents()
{
    RecordingSurface presenter;
    FrameComposer composer;
    composer.State().Initialise();
    composer.ResizeCycle(490, 338, presenter);
    QCOMPARE(presenter.Log, QStringList{"present"});
    QCOMPARE(composer.State().Xs0, 0);
}

void TestFrameComposer::resizeKeepsTheFrameAndMovesTheStart()
{
    Fixture f;
    f.StepTo(10);
    f.composer.ResizeCycle(1000, 500, f.surface);
    const SimulationState& s = f.composer.State();
    QCOMPARE(s.DrawCounter, 10);
    QCOMPARE(s.Xs0, 200);
    QCOMPARE(s.Ys0, 400);
    QVERIFY(f.surface.Log.contains("picture 39 at 172,381")); // 10 + 200 - 38, 400 - 19
}

void TestFrameComposer::sourceInvariantAfterStepAndReset()
{
    Fixture f;
    f.composer.State().ApplySpeedSetting(13, 20); // 7 px a frame
    for (int i = 0; i < 5; ++i) {
        f.composer.StepCycle(f.surface);
        const SimulationState& s = f.composer.State();
        QCOMPARE(s.Xs, s.Xs0 + s.DrawCounter * s.SourceSpeed);
    }
    f.composer.ResetCycle(f.surface);
    QCOMPARE(f.composer.State().DrawCounter, 0);
    QCOMPARE(f.composer.State().Xs, 98);
}

// Before Initialise the period is 0: a scene drawn then (a resize cycle that comes first) shows the
// duck and no wave front, rather than dividing by zero.
void TestFrameComposer::noFrontsBeforeTheModelIsInitialised()
{
    RecordingSurface surface;
    FrameComposer composer;
    composer.SetBitmap(&surface);
    composer.SetPictures(SolidPicture(38, 0xFFFFFFFFu), SolidPicture(39, 0xFFFFFFFFu));
    QCOMPARE(composer.State().TimePeriod, 0);
    for (const int frame : {0, 1, 5}) {
        composer.State().DrawCounter = frame;
        QCOMPARE(composer.State().WaveFrontCount(), 0);
        composer.DrawScene(surface);
        QCOMPARE(surface.Arcs(), QStringList());
        QCOMPARE(surface.Take().size(), 1); // the duck
    }
}

void TestFrameComposer::counterWrapsAtThe32BitLimit()
{
    Fixture f;
    f.composer.State().ApplySpeedSetting(20, 20);
    f.composer.State().DrawCounter = std::numeric_limits<std::int32_t>::max();
    f.composer.StepCycle(f.surface);
    const SimulationState& s = f.composer.State();
    QCOMPARE(s.DrawCounter, std::numeric_limits<std::int32_t>::min());
    // -2^31 × 10 wraps to 0 in 32 bits.
    QCOMPARE(s.Xs, 98);
    QCOMPARE(f.surface.Arcs().size(), 0); // a negative count has no wave fronts

    // A negative odd count shows the first pose.
    f.composer.State().DrawCounter = -3;
    f.surface.Take();
    f.composer.DrawScene(f.surface);
    QVERIFY(f.surface.Log.first().startsWith("picture 38 "));
    QCOMPARE(f.surface.Arcs().size(), 1); // -3 div 4 is 0: one front, of age -3
}

QTEST_APPLESS_MAIN(TestFrameComposer)
#include "tst_framecomposer.moc"
