// What a screen reader hears of the scene, for the cases a teacher shows: the speeds, the fronts
// the composer draws and what they form, in the words both editions speak.
#include <QStringList>
#include <QTest>

#include <limits>

#include "composersetup.h"
#include "framecomposer.h"
#include "recordingsurface.h"
#include "scenedescription.h"
#include "simulationstate.h"

// Puts a simulation state at a chosen speed and frame, has it described, and looks for Japanese
// phrases that must or must not be in the text. Qt Test runs the first two tests once per row of
// the _data slot with the same name. The second also lets a composer draw the same state, so that
// the number spoken and the number drawn are held to one expected value. In both, speed and frame
// are set before moveSource, so that the source is placed by them. Nothing is shared between
// tests.
class TestSceneDescription : public QObject {
    Q_OBJECT
private slots:
    void describeScene_data()
    {
        QTest::addColumn<int>("position"); // slider position, or -1 for the speed at creation
        QTest::addColumn<int>("frame");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("doesNotSay");

        QTest::newRow("frame 0 at the starting speed")
            << -1 << 0 << QStringList{"コマ0。", "音速の0.2倍", "1コマに1ピクセル", "波面は1個", "前で詰まり"}
            << QStringList{"画面の右の外"};
        // Frame 8 has the fronts of frames 0, 4 and 8: 8 / 4 + 1 = 3.
        QTest::newRow("still source: concentric fronts")
            << 0 << 8 << QStringList{"音速の0倍", "波面は3個", "同じ中心"} << QStringList{"詰まり"};
        // The source moves whole pixels a frame, so setting 0.9 gives 5, as much as the waves
        // grow. The wording has to follow the pixels, not the ratio, which is still below 1.
        QTest::newRow("setting 0.9 already moves at the speed of sound")
            << 9 << 4 << QStringList{"音速の0.9倍", "1コマに5ピクセル", "接して"} << QStringList{"衝撃波"};
        QTest::newRow("sonic: every front touches the source")
            << 10 << 60 << QStringList{"コマ60。", "音速の1倍", "波面は16個", "接して"} << QStringList{"衝撃波"};
        QTest::newRow("supersonic: the shock cone")
            << 20 << 32 << QStringList{"音速の2倍", "1コマに10ピクセル", "波面は9個", "衝撃波"}
            << QStringList{"画面の右の外"};
        // 200 / 4 + 1 would be 51, but the oldest fronts are dropped.
        QTest::newRow("frame 200: no more than 26 fronts")
            << 5 << 200 << QStringList{"波面は26個"} << QStringList{"波面は51個"};
        // The source starts at 490 / 5 = 98, so at 10 pixels a frame it reaches 98 + 400 = 498,
        // past the width of 490. In the row above, frame 32 leaves it at 418, still inside.
        QTest::newRow("source past the right edge")
            << 20 << 40 << QStringList{"画面の右の外"} << QStringList{};
        QTest::newRow("wrapped, negative clock: no fronts")
            << 5 << -5 << QStringList{"コマ-5。", "波面は0個"} << QStringList{};
    }

    void describeScene()
    {
        QFETCH(int, position);
        QFETCH(int, frame);
        QFETCH(QStringList, says);
        QFETCH(QStringList, doesNotSay);

        doppler::SimulationState state(490, 338);
        // Position -1 leaves the state as constructed, which is what the first row is about.
        if (position >= 0)
            setSliderSpeed(state, position);
        state.frame = frame;
        state.moveSource();
        const QString text = QString::fromStdString(doppler::describeScene(state, 490, "."));
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(part + " missing from: " + text));
        for (const QString& part : doesNotSay)
            QVERIFY2(!text.contains(part), qPrintable(part + " unexpected in: " + text));
    }

    // The description counts the fronts the composer draws, also where the truncated quotient of
    // a negative frame is still 0 (frames -1 to -3 have one front, frame -4 none).
    void describeSceneCountsTheComposedFronts_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("fronts");
        QTest::newRow("frame -4: quotient -1, none") << -4 << 0;
        QTest::newRow("frame -3: quotient 0, one") << -3 << 1;
        QTest::newRow("frame -2: quotient 0, one") << -2 << 1;
        QTest::newRow("frame -1: quotient 0, one") << -1 << 1;
        QTest::newRow("frame 0: the new front") << 0 << 1;
        QTest::newRow("frame 3: still one") << 3 << 1;
        QTest::newRow("frame 4: the second") << 4 << 2;
        QTest::newRow("frame 104: oldest dropped, 26") << 104 << 26;
        QTest::newRow("frame 2^31 - 1: 26") << std::numeric_limits<int>::max() << 26;
    }

    void describeSceneCountsTheComposedFronts()
    {
        QFETCH(int, frame);
        QFETCH(int, fronts);
        for (const int position : {0, 5, 10, 20}) {
            // A new surface for each speed, so that the arcs counted come from one composition.
            // The speed must make no difference to their number.
            RecordingSurface surface;
            doppler::FrameComposer composer(surface, {}, {}, 490, 338);
            setSliderSpeed(composer.state(), position);
            composer.state().frame = frame;
            composer.state().moveSource();
            composer.drawScene(surface);
            QCOMPARE(surface.arcs().size(), fronts);
            const QString text = QString::fromStdString(doppler::describeScene(composer.state(), 490, "."));
            // The phrase encloses the number on both sides, so 1 cannot be found inside 16 or 26.
            QVERIFY2(text.contains(QStringLiteral("波面は%1個。").arg(fronts)), qPrintable(text));
        }
    }


    void separatorIsTheUsers()
    {
        doppler::SimulationState state(490, 338);
        // Position 15 is 1.5 times the speed of sound; a whole ratio would show no separator at
        // all.
        setSliderSpeed(state, 15);
        QVERIFY(QString::fromStdString(doppler::describeScene(state, 490, ",")).contains(QStringLiteral("音速の1,5倍")));
    }
};

QTEST_APPLESS_MAIN(TestSceneDescription)
#include "tst_scenedescription.moc"
