// The lesson without a window: run control, the commands and when each is offered, the frames each
// shows, the options dialog's values and what accepting them does, hostile texts included.
#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

#include "animation.h"
#include "composersetup.h"

using namespace doppler;

Q_DECLARE_METATYPE(doppler::Command)

namespace {

// What the animation told its view, and the bitmap as it was each time it was shown.
class RecordingView final : public AnimationView {
public:
    void present() override
    {
        const RasterSurface& bitmap = animation->bitmap();
        shown.emplace_back(bitmap.pixels(), bitmap.pixels() + static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()));
    }
    void controlsChanged() override { ++changes; }

    const Animation* animation = nullptr;
    std::vector<std::vector<std::uint32_t>> shown;
    int changes = 0;
};

struct Lesson {
    RecordingView view;
    Animation animation{490, 338, solidPicture(38, 0xFF00A000u), solidPicture(39, 0xFF0000A0u), view};

    Lesson()
    {
        view.animation = &animation;
        animation.resize(490, 338); // as the window first takes its size
    }
    std::vector<std::uint32_t> bitmap() const
    {
        const RasterSurface& raster = animation.bitmap();
        return {raster.pixels(), raster.pixels() + static_cast<std::size_t>(raster.width()) * static_cast<std::size_t>(raster.height())};
    }
    std::optional<RejectedOptions> acceptOptions(std::int32_t position, const std::string& frameRate)
    {
        animation.options().setSliderPosition(position);
        animation.options().setFrameRateText(frameRate);
        if (!animation.openOptions())
            return RejectedOptions{"the options command was not offered", {}};
        return animation.acceptOptions();
    }
    // Runs commands by name: start, pause, step, reset, options, ok, cancel, dismiss, tick, "type X".
    void run(const QStringList& steps)
    {
        for (const QString& step : steps) {
            if (step == QLatin1String("start"))
                animation.start();
            else if (step == QLatin1String("pause"))
                animation.pause();
            else if (step == QLatin1String("step"))
                animation.step();
            else if (step == QLatin1String("reset"))
                animation.reset();
            else if (step == QLatin1String("options"))
                animation.openOptions();
            else if (step == QLatin1String("ok"))
                animation.acceptOptions();
            else if (step == QLatin1String("cancel"))
                animation.cancelOptions();
            else if (step == QLatin1String("dismiss"))
                animation.dismissError();
            else if (step == QLatin1String("tick"))
                animation.tick();
            else if (step.startsWith(QLatin1String("type ")))
                animation.options().setFrameRateText(step.mid(5).toStdString());
            else
                QTest::qFail(qPrintable(QStringLiteral("unknown step ") + step), __FILE__, __LINE__);
        }
    }
    QString enabled() const
    {
        static const char* const names[] = {"start", "pause", "step", "reset", "options", "exit"};
        QStringList on;
        for (int i = 0; i < 6; ++i) {
            if (animation.isEnabled(static_cast<Command>(i)))
                on << QLatin1String(names[i]);
        }
        return on.join(QLatin1Char(' '));
    }
};

// The messages, written out here rather than taken from the code under test.
QByteArray notAnInteger(const QByteArray& text)
{
    return "'" + text + "' は整数ではありません";
}
QByteArray zeroDivide()
{
    return "0 による浮動小数点数除算";
}
QByteArray outOfRange(const QByteArray& text)
{
    return "'" + text + "' は 1 から 1999 までの整数ではありません";
}

std::string bytes(const QByteArray& text)
{
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT
private slots:
    void startsStopped();
    void runControl_data();
    void runControl();
    void stepShowsTheFrameComposedBefore();
    void resetAndOptionsShowFrameZeroAtOnce();
    void resizeKeepsTheFrame();
    void options_data();
    void options();
    void cancelAppliesNothingButKeepsTheValues();
    void dialogRatioText_data();
    void dialogRatioText();
    void upDownSteps_data();
    void upDownSteps();
};

void TestAnimation::startsStopped()
{
    Lesson lesson;
    QCOMPARE(lesson.enabled(), QStringLiteral("start pause step reset options exit"));
    QVERIFY(!lesson.animation.isRunning());
    // The status bar shows 16 frames a second, and the timer runs at that rate from the start.
    QCOMPARE(lesson.animation.timerIntervalMs(), 62u);
    QCOMPARE(lesson.animation.frameRateText(), std::string("16"));
    QCOMPARE(lesson.animation.ratioText("."), std::string("0.2"));
    QCOMPARE(lesson.animation.ratioText(","), std::string("0,2"));
    QCOMPARE(lesson.animation.state().sourceSpeed, 1);
    QCOMPARE(lesson.animation.bitmap().width(), 490);
    QCOMPARE(lesson.animation.bitmap().height(), 338);
    // The first opening proposes 0.5 and 16, whatever runs.
    QCOMPARE(lesson.animation.options().sliderPosition(), 5);
    QCOMPARE(lesson.animation.options().frameRateText(), std::string("16"));
    QVERIFY(lesson.animation.exit());
}

void TestAnimation::runControl_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("frame");

    const QString all = QStringLiteral("start pause step reset options exit");
    QTest::newRow("start: only pause and exit") << QStringList{"start"} << "pause exit" << true << 0;
    QTest::newRow("start, then pause: all again") << QStringList{"start", "pause"} << all << false << 0;
    QTest::newRow("pause while stopped changes nothing") << QStringList{"step", "pause"} << all << false << 1;
    QTest::newRow("ticks step only while running") << QStringList{"tick", "start", "tick", "tick", "pause", "tick"} << all << false << 2;
    QTest::newRow("step, reset, start are refused while running")
        << QStringList{"step", "start", "step", "reset", "start", "options"} << "pause exit" << true << 1;
    QTest::newRow("two steps, then reset") << QStringList{"step", "step", "reset"} << all << false << 0;
    QTest::newRow("the options dialog holds every command, exit too")
        << QStringList{"step", "options", "start", "step", "tick", "reset", "options"} << "" << false << 0;
    QTest::newRow("cancel gives them back") << QStringList{"options", "cancel", "step"} << all << false << 1;
    QTest::newRow("OK gives them back") << QStringList{"options", "ok", "step"} << all << false << 1;
    QTest::newRow("a rejected text holds them until the error is dismissed")
        << QStringList{"type abc", "options", "ok", "start", "step", "cancel", "ok"} << "" << false << 0;
    QTest::newRow("dismissed, they return") << QStringList{"type abc", "options", "ok", "dismiss", "start"}
                                              << "pause exit" << true << 0;
    QTest::newRow("accept, cancel and dismiss do nothing out of turn")
        << QStringList{"ok", "cancel", "dismiss", "step"} << all << false << 1;
}

void TestAnimation::runControl()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, enabled);
    QFETCH(bool, running);
    QFETCH(int, frame);
    Lesson lesson;
    QString before = lesson.enabled();
    int changes = lesson.view.changes;
    // Whenever what is offered changes, the view is told.
    for (const QString& step : steps) {
        lesson.run({step});
        if (lesson.enabled() != before)
            QVERIFY2(lesson.view.changes > changes, qPrintable(step));
        before = lesson.enabled();
        changes = lesson.view.changes;
    }
    QCOMPARE(lesson.enabled(), enabled);
    QCOMPARE(lesson.animation.isRunning(), running);
    QCOMPARE(lesson.animation.state().frame, frame);
    QCOMPARE(lesson.animation.exit(), enabled.contains(QLatin1String("exit")));
}

void TestAnimation::stepShowsTheFrameComposedBefore()
{
    Lesson lesson;
    const std::vector<std::uint32_t> frame0 = lesson.bitmap();
    QCOMPARE(lesson.view.shown.size(), std::size_t{1}); // the first resize shows frame 0
    lesson.animation.step();
    const std::vector<std::uint32_t> frame1 = lesson.bitmap();
    QVERIFY(frame1 != frame0);
    QVERIFY(lesson.view.shown.back() == frame0); // one step late
    lesson.animation.start();
    lesson.animation.tick();
    QVERIFY(lesson.view.shown.back() == frame1);
    QCOMPARE(lesson.animation.state().frame, 2);
    QCOMPARE(lesson.view.shown.size(), std::size_t{3});
}

void TestAnimation::resetAndOptionsShowFrameZeroAtOnce()
{
    for (const bool options : {false, true}) {
        Lesson lesson;
        const std::vector<std::uint32_t> frame0 = lesson.bitmap();
        lesson.run({"step", "step", "step"});
        options ? lesson.run({"options"}) : lesson.run({"reset"});
        QCOMPARE(lesson.animation.state().frame, 0);
        QCOMPARE(lesson.animation.state().sourceX, 98);
        QVERIFY(lesson.view.shown.back() == frame0);
        QCOMPARE(lesson.animation.isOptionsOpen(), options);
    }
}

void TestAnimation::resizeKeepsTheFrame()
{
    Lesson lesson;
    lesson.run({"start", "tick", "tick", "tick"});
    lesson.animation.resize(1000, 500);
    QCOMPARE(lesson.animation.state().frame, 3);
    QCOMPARE(lesson.animation.state().startX, 200);
    QCOMPARE(lesson.animation.state().lineY, 400);
    QCOMPARE(lesson.animation.bitmap().width(), 1000);
    QVERIFY(lesson.view.shown.back() == lesson.bitmap()); // composed at the new size and shown
    QVERIFY(lesson.animation.isRunning());
}

void TestAnimation::options_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("intervalMs"); // when accepted
    QTest::addColumn<QByteArray>("error"); // empty when accepted

    // The settings a lesson uses.
    QTest::newRow("dialog defaults: 62 ms, not 63") << 5 << QByteArray("16") << 62u << QByteArray();
    QTest::newRow("at rest, slowest rate") << 0 << QByteArray("1") << 1000u << QByteArray();
    QTest::newRow("speed of sound") << 10 << QByteArray("20") << 50u << QByteArray();
    QTest::newRow("supersonic, fastest rate") << 20 << QByteArray("1999") << 1u << QByteArray();
    QTest::newRow("hex frame rate, shown as typed") << 3 << QByteArray(" $10") << 62u << QByteArray();
    QTest::newRow("not an integer") << 20 << QByteArray("abc") << 0u << notAnInteger("abc");
    QTest::newRow("empty") << 20 << QByteArray("") << 0u << notAnInteger("");
    QTest::newRow("zero") << 20 << QByteArray("0") << 0u << zeroDivide();
    QTest::newRow("hex zero") << 20 << QByteArray("$0") << 0u << zeroDivide();
    QTest::newRow("negative") << 20 << QByteArray("-1") << 0u << outOfRange("-1");
    QTest::newRow("2000 rounds to no interval") << 20 << QByteArray("2000") << 0u << outOfRange("2000");
    QTest::newRow("largest integer") << 20 << QByteArray("2147483647") << 0u << outOfRange("2147483647");
    QTest::newRow("quoted as typed") << 20 << QByteArray(" +2000") << 0u << outOfRange(" +2000");

    // Texts no one should type: each gives a usable interval or exactly its error.
    // Signs and zero.
    QTest::newRow("minus zero") << 20 << QByteArray("-0") << 0u << zeroDivide();
    QTest::newRow("plus zero") << 20 << QByteArray("+0") << 0u << zeroDivide();
    QTest::newRow("hex minus zero") << 20 << QByteArray("-$0") << 0u << zeroDivide();
    QTest::newRow("long hex zero") << 20 << QByteArray("0x00000000") << 0u << zeroDivide();
    QTest::newRow("plus then minus") << 20 << QByteArray("+-5") << 0u << notAnInteger("+-5");
    QTest::newRow("sign only, plus") << 20 << QByteArray("+") << 0u << notAnInteger("+");
    QTest::newRow("Unicode minus sign") << 20 << QByteArray("\u221216") << 0u << notAnInteger("\u221216");
    QTest::newRow("full-width minus") << 20 << QByteArray("\uFF0D5") << 0u << notAnInteger("\uFF0D5");

    // Hexadecimal forms.
    QTest::newRow("blanks, dollar hex") << 20 << QByteArray(" \t$3E8") << 1u << QByteArray();
    QTest::newRow("plus, 0x hex") << 20 << QByteArray("+0x14") << 50u << QByteArray();
    QTest::newRow("hex 1999, the fastest") << 20 << QByteArray("$7CF") << 1u << QByteArray();
    QTest::newRow("hex 2000") << 20 << QByteArray("$7D0") << 0u << outOfRange("$7D0");
    QTest::newRow("negated all-ones pattern is 1") << 20 << QByteArray("-$FFFFFFFF") << 1000u << QByteArray();
    QTest::newRow("all-ones pattern is -1") << 20 << QByteArray("$FFFFFFFF") << 0u << outOfRange("$FFFFFFFF");
    QTest::newRow("sign bit pattern, negated") << 20 << QByteArray("-$80000000") << 0u << outOfRange("-$80000000");
    QTest::newRow("nine hex digits") << 20 << QByteArray("$FFFFFFFFF") << 0u << notAnInteger("$FFFFFFFFF");
    QTest::newRow("sign after dollar") << 20 << QByteArray("$-10") << 0u << notAnInteger("$-10");
    QTest::newRow("blank after dollar") << 20 << QByteArray("$ 10") << 0u << notAnInteger("$ 10");
    QTest::newRow("two prefixes") << 20 << QByteArray("x0x10") << 0u << notAnInteger("x0x10");
    QTest::newRow("doubled x") << 20 << QByteArray("0xx10") << 0u << notAnInteger("0xx10");
    QTest::newRow("binary prefix") << 20 << QByteArray("0b101") << 0u << notAnInteger("0b101");
    QTest::newRow("Basic hex") << 20 << QByteArray("&H10") << 0u << notAnInteger("&H10");
    QTest::newRow("hex suffix") << 20 << QByteArray("10h") << 0u << notAnInteger("10h");
    QTest::newRow("exponent") << 20 << QByteArray("1e3") << 0u << notAnInteger("1e3");

    // 31- and 32-bit limits.
    QTest::newRow("smallest integer") << 20 << QByteArray("-2147483648") << 0u << outOfRange("-2147483648");
    QTest::newRow("largest hex positive") << 20 << QByteArray("$7FFFFFFF") << 0u << outOfRange("$7FFFFFFF");
    QTest::newRow("2^32 in decimal") << 20 << QByteArray("4294967296") << 0u << notAnInteger("4294967296");
    QTest::newRow("2^64 + 16 in decimal") << 20 << QByteArray("18446744073709551632") << 0u
                                          << notAnInteger("18446744073709551632");

    // Long texts.
    const QByteArray zeros(100, '0');
    QTest::newRow("100 leading zeros") << 20 << zeros + "16" << 62u << QByteArray();
    QTest::newRow("100 leading hex zeros") << 20 << "$" + zeros + "10" << 62u << QByteArray();
    QTest::newRow("64 KiB of letters") << 20 << QByteArray(65536, 'a') << 0u << notAnInteger(QByteArray(65536, 'a'));
    QTest::newRow("10 000 blanks, then 20") << 20 << QByteArray(10000, ' ') + "20" << 50u << QByteArray();

    // Digits and blanks that are not ASCII.
    QTest::newRow("Devanagari digits") << 20 << QByteArray("\u0967\u096C") << 0u << notAnInteger("\u0967\u096C");
    QTest::newRow("superscript digits") << 20 << QByteArray("\u00B9\u2076") << 0u << notAnInteger("\u00B9\u2076");
    QTest::newRow("mathematical bold digits") << 20 << QByteArray("\U0001D7CF\U0001D7D4") << 0u
                                              << notAnInteger("\U0001D7CF\U0001D7D4");
    QTest::newRow("no-break space before") << 20 << QByteArray("\u00A016") << 0u << notAnInteger("\u00A016");
    QTest::newRow("ideographic space before") << 20 << QByteArray("\u300016") << 0u << notAnInteger("\u300016");
    QTest::newRow("zero-width space inside") << 20 << QByteArray("1\u200B6") << 0u << notAnInteger("1\u200B6");

    // Control characters.
    const QByteArray nul("1\0" "6", 3);
    QTest::newRow("NUL inside, kept in the message") << 20 << nul << 0u << notAnInteger(nul);
    QTest::newRow("carriage return before") << 20 << QByteArray("\r16") << 0u << notAnInteger("\r16");
    QTest::newRow("newline before") << 20 << QByteArray("\n16") << 0u << notAnInteger("\n16");
    QTest::newRow("vertical tab before") << 20 << QByteArray("\v16") << 0u << notAnInteger("\v16");
    QTest::newRow("trailing tab") << 20 << QByteArray("16\t") << 0u << notAnInteger("16\t");
    QTest::newRow("escape sequence") << 20 << QByteArray("\x1b[31m16") << 0u << notAnInteger("\x1b[31m16");
    QTest::newRow("delete") << 20 << QByteArray("16\x7f") << 0u << notAnInteger("16\x7f");

    // Markup and formats, kept as typed.
    QTest::newRow("script element") << 20 << QByteArray("<script>alert(1)</script>") << 0u
                                    << notAnInteger("<script>alert(1)</script>");
    QTest::newRow("character references") << 20 << QByteArray("&#49;&#54;") << 0u << notAnInteger("&#49;&#54;");
    QTest::newRow("format placeholder") << 20 << QByteArray("%s%n") << 0u << notAnInteger("%s%n");
    QTest::newRow("quoted") << 20 << QByteArray("'16'") << 0u << notAnInteger("'16'");

    // Invalid UTF-8, kept byte for byte.
    QTest::newRow("bytes FF FE") << 20 << QByteArray("\xff\xfe") << 0u << notAnInteger("\xff\xfe");
    QTest::newRow("lone continuation byte") << 20 << QByteArray("1\x80") << 0u << notAnInteger("1\x80");
    QTest::newRow("cut-off sequence") << 20 << QByteArray("16\xe3\x81") << 0u << notAnInteger("16\xe3\x81");
    QTest::newRow("overlong '1'") << 20 << QByteArray("\xc0\xb1") << 0u << notAnInteger("\xc0\xb1");
}

// Every setting applies, or none: a rejected text leaves speed, interval and status as they were.
void TestAnimation::options()
{
    QFETCH(int, position);
    QFETCH(QByteArray, text);
    QFETCH(uint, intervalMs);
    QFETCH(QByteArray, error);
    Lesson lesson;
    lesson.run({"step", "step"});
    const std::optional<RejectedOptions> rejected = lesson.acceptOptions(position, bytes(text));
    const SimulationState& state = lesson.animation.state();
    QCOMPARE(state.frame, 0); // the options command resets first
    if (error.isEmpty()) {
        QVERIFY2(!rejected, rejected ? rejected->message.c_str() : "");
        QCOMPARE(lesson.animation.timerIntervalMs(), intervalMs);
        QCOMPARE(state.speedRatio, position / 10.0);
        QCOMPARE(state.sourceSpeed, (std::initializer_list<int>{0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10}.begin())[position]);
        QCOMPARE(lesson.animation.ratioText("."), OptionsModel::ratioTextFor(position, "."));
        QCOMPARE(lesson.animation.frameRateText(), bytes(text));
        QCOMPARE(lesson.enabled(), QStringLiteral("start pause step reset options exit"));
    } else {
        QVERIFY(rejected.has_value());
        QCOMPARE(QByteArray::fromStdString(rejected->message), error + '.');
        QCOMPARE(QByteArray::fromStdString(rejected->quotedText), text);
        QCOMPARE(lesson.animation.timerIntervalMs(), 62u);
        QCOMPARE(state.speedRatio, 0.2);
        QCOMPARE(state.sourceSpeed, 1);
        QCOMPARE(lesson.animation.ratioText("."), std::string("0.2"));
        QCOMPARE(lesson.animation.frameRateText(), std::string("16"));
        QCOMPARE(lesson.enabled(), QString()); // until the error is dismissed
    }
}

void TestAnimation::cancelAppliesNothingButKeepsTheValues()
{
    Lesson lesson;
    lesson.run({"step", "options"});
    lesson.animation.options().setSliderPosition(20);
    lesson.animation.options().setFrameRateText("5");
    lesson.animation.cancelOptions();
    QCOMPARE(lesson.animation.state().frame, 0);
    QCOMPARE(lesson.animation.state().speedRatio, 0.2);
    QCOMPARE(lesson.animation.timerIntervalMs(), 62u);
    QCOMPARE(lesson.animation.frameRateText(), std::string("16"));
    // The next opening shows the cancelled values, and OK then applies them.
    QVERIFY(lesson.animation.openOptions());
    QCOMPARE(lesson.animation.options().sliderPosition(), 20);
    QCOMPARE(lesson.animation.options().frameRateText(), std::string("5"));
    QVERIFY(!lesson.animation.acceptOptions());
    QCOMPARE(lesson.animation.state().sourceSpeed, 10);
    QCOMPARE(lesson.animation.timerIntervalMs(), 200u);
    QCOMPARE(lesson.animation.frameRateText(), std::string("5"));
}

void TestAnimation::dialogRatioText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("shownPosition");
    QTest::addColumn<QString>("text");
    QTest::newRow("at rest") << 0 << "." << 0 << "0";
    QTest::newRow("first opening") << 5 << "." << 5 << "0.5";
    QTest::newRow("speed of sound") << 10 << "." << 10 << "1";
    QTest::newRow("fastest") << 20 << "." << 20 << "2";
    QTest::newRow("a comma where the locale writes one") << 15 << "," << 15 << "1,5";
    QTest::newRow("past the end, as a slider keeps it") << 21 << "." << 20 << "2";
    QTest::newRow("before the start") << -1 << "." << 0 << "0";
}

void TestAnimation::dialogRatioText()
{
    QFETCH(int, position);
    QFETCH(QString, separator);
    QFETCH(int, shownPosition);
    QFETCH(QString, text);
    OptionsModel model;
    model.setSliderPosition(position);
    QCOMPARE(model.sliderPosition(), shownPosition);
    QCOMPARE(QString::fromStdString(model.ratioText(separator.toStdString())), text);
}

void TestAnimation::upDownSteps_data()
{
    QTest::addColumn<QStringList>("steps"); // "type X", "up", "down", "up N"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("up from the first 16") << QStringList{"up"} << "17" << 17;
    QTest::newRow("stops at 20, and writes it") << QStringList{"type 20", "up"} << "20" << 20;
    QTest::newRow("stops at 1") << QStringList{"type 1", "down", "down"} << "1" << 1;
    QTest::newRow("from the typed number") << QStringList{"type 7", "down"} << "6" << 6;
    QTest::newRow("letters: from the last position") << QStringList{"up", "type abc", "up"} << "18" << 18;
    QTest::newRow("out of range: from the last position") << QStringList{"type 25", "down"} << "15" << 15;
    QTest::newRow("blank after the number") << QStringList{"type 2 ", "up"} << "17" << 17;
    QTest::newRow("slash after the number") << QStringList{"type 2/", "up"} << "17" << 17;
    QTest::newRow("sign before the number") << QStringList{"type +5", "up"} << "17" << 17;
    QTest::newRow("full-width digits") << QStringList{"type １６", "down"} << "15" << 15;
    QTest::newRow("leading zero") << QStringList{"type 05", "up"} << "6" << 6;
    QTest::newRow("typing alone moves nothing") << QStringList{"type 3"} << "3" << 16;
    QTest::newRow("several notches at once") << QStringList{"up 3"} << "19" << 19;
    QTest::newRow("a huge wheel turn stops at the end") << QStringList{"down 2147483647"} << "1" << 1;
}

void TestAnimation::upDownSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(int, position);
    OptionsModel model;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("type ")))
            model.setFrameRateText(step.mid(5).toStdString());
        else if (step.startsWith(QLatin1String("up")))
            model.stepFrameRate(step.size() > 2 ? step.mid(3).toInt() : 1);
        else
            model.stepFrameRate(step.size() > 4 ? -step.mid(5).toInt() : -1);
    }
    QCOMPARE(QString::fromStdString(model.frameRateText()), text);
    QCOMPARE(model.frameRateStepper().position(), position);
}

QTEST_APPLESS_MAIN(TestAnimation)
#include "tst_animation.moc"
