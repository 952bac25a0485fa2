// Hostile input to the model: frame-rate texts no one should type, and client sizes whose bitmap
// cannot be had. Every text gives a usable interval or exactly its error, and nothing is applied
// by halves; a refused size leaves an empty bitmap, keeps the frame and is tried again.
#include <QTest>

#include <limits>
#include <string>

#include "composersetup.h"
#include "framecomposer.h"
#include "optionsrule.h"
#include "rastersurface.h"

using namespace doppler;

namespace {

// The three messages, written out here rather than taken from the code under test.
QByteArray NotAnInteger(const QByteArray& text)
{
    return "'" + text + "' は整数ではありません";
}
QByteArray ZeroDivide()
{
    return "0 による浮動小数点数除算";
}
QByteArray OutOfRange(const QByteArray& text)
{
    return "'" + text + "' は 1 から 1999 までの整数ではありません";
}

std::string Bytes(const QByteArray& text)
{
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

// What the window keeps of the options: the model and the timer's interval.
struct Applied {
    SimulationState State;
    std::uint32_t TimerIntervalMs = 100;
};

// The window's use of the rule: apply all of an accepted outcome, nothing of a rejected one.
void ApplyOutcome(Applied& applied, const OptionsOutcome& outcome)
{
    if (!outcome.Accepted)
        return;
    ApplyAcceptedOptions(applied.State, *outcome.Accepted);
    applied.TimerIntervalMs = outcome.Accepted->TimerIntervalMs;
}

int BlackPixelCount(const RasterSurface& raster)
{
    int count = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            count += raster.PixelAt(x, y) == Black;
    return count;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void frameRateText_data();
    void frameRateText();
    void refusedClientSize_data();
    void refusedClientSize();
};

void TestBadInput::frameRateText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("intervalMs"); // when accepted
    QTest::addColumn<QByteArray>("error"); // empty when accepted

    // Signs and zero.
    QTest::newRow("minus zero") << QByteArray("-0") << 0u << ZeroDivide();
    QTest::newRow("plus zero") << QByteArray("+0") << 0u << ZeroDivide();
    QTest::newRow("hex minus zero") << QByteArray("-$0") << 0u << ZeroDivide();
    QTest::newRow("long hex zero") << QByteArray("0x00000000") << 0u << ZeroDivide();
    QTest::newRow("plus then minus") << QByteArray("+-5") << 0u << NotAnInteger("+-5");
    QTest::newRow("sign only, plus") << QByteArray("+") << 0u << NotAnInteger("+");
    QTest::newRow("Unicode minus sign") << QByteArray("\u221216") << 0u << NotAnInteger("\u221216");
    QTest::newRow("full-width minus") << QByteArray("\uFF0D5") << 0u << NotAnInteger("\uFF0D5");

    // Hexadecimal forms.
    QTest::newRow("blanks, dollar hex") << QByteArray(" \t$3E8") << 1u << QByteArray();
    QTest::newRow("plus, 0x hex") << QByteArray("+0x14") << 50u << QByteArray();
    QTest::newRow("hex 1999, the fastest") << QByteArray("$7CF") << 1u << QByteArray();
    QTest::newRow("hex 2000") << QByteArray("$7D0") << 0u << OutOfRange("$7D0");
    QTest::newRow("negated all-ones pattern is 1") << QByteArray("-$FFFFFFFF") << 1000u << QByteArray();
    QTest::newRow("all-ones pattern is -1") << QByteArray("$FFFFFFFF") << 0u << OutOfRange("$FFFFFFFF");
    QTest::newRow("sign bit pattern, negated") << QByteArray("-$80000000") << 0u << OutOfRange("-$80000000");
    QTest::newRow("nine hex digits") << QByteArray("$FFFFFFFFF") << 0u << NotAnInteger("$FFFFFFFFF");
    QTest::newRow("sign after dollar") << QByteArray("$-10") << 0u << NotAnInteger("$-10");
    QTest::newRow("blank after dollar") << QByteArray("$ 10") << 0u << NotAnInteger("$ 10");
    QTest::newRow("two prefixes") << QByteArray("x0x10") << 0u << NotAnInteger("x0x10");
    QTest::newRow("doubled x") << QByteArray("0xx10") << 0u << NotAnInteger("0xx10");
    QTest::newRow("binary prefix") << QByteArray("0b101") << 0u << NotAnInteger("0b101");
    QTest::newRow("Basic hex") << QByteArray("&H10") << 0u << NotAnInteger("&H10");
    QTest::newRow("hex suffix") << QByteArray("10h") << 0u << NotAnInteger("10h");
    QTest::newRow("exponent") << QByteArray("1e3") << 0u << NotAnInteger("1e3");

    // 31- and 32-bit limits.
    QTest::newRow("smallest integer") << QByteArray("-2147483648") << 0u << OutOfRange("-2147483648");
    QTest::newRow("largest hex positive") << QByteArray("$7FFFFFFF") << 0u << OutOfRange("$7FFFFFFF");
    QTest::newRow("2^32 in decimal") << QByteArray("4294967296") << 0u << NotAnInteger("4294967296");
    QTest::newRow("2^64 + 16 in decimal") << QByteArray("18446744073709551632") << 0u
                                          << NotAnInteger("18446744073709551632");

    // Long texts.
    const QByteArray zeros(100, '0');
    QTest::newRow("100 leading zeros") << zeros + "16" << 62u << QByteArray();
    QTest::newRow("100 leading hex zeros") << "$" + zeros + "10" << 62u << QByteArray();
    QTest::newRow("64 KiB of letters") << QByteArray(65536, 'a') << 0u << NotAnInteger(QByteArray(65536, 'a'));
    QTest::newRow("10 000 blanks, then 20") << QByteArray(10000, ' ') + "20" << 50u << QByteArray();

    // Digits and blanks that are not ASCII.
    QTest::newRow("Devanagari digits") << QByteArray("\u0967\u096C") << 0u << NotAnInteger("\u0967\u096C");
    QTest::newRow("superscript digits") << QByteArray("\u00B9\u2076") << 0u << NotAnInteger("\u00B9\u2076");
    QTest::newRow("mathematical bold digits") << QByteArray("\U0001D7CF\U0001D7D4") << 0u
                                              << NotAnInteger("\U0001D7CF\U0001D7D4");
    QTest::newRow("no-break space before") << QByteArray("\u00A016") << 0u << NotAnInteger("\u00A016");
    QTest::newRow("ideographic space before") << QByteArray("\u300016") << 0u << NotAnInteger("\u300016");
    QTest::newRow("zero-width space inside") << QByteArray("1\u200B6") << 0u << NotAnInteger("1\u200B6");

    // Control characters.
    const QByteArray nul("1\0" "6", 3);
    QTest::newRow("NUL inside, kept in the message") << nul << 0u << NotAnInteger(nul);
    QTest::newRow("carriage return before") << QByteArray("\r16") << 0u << NotAnInteger("\r16");
    QTest::newRow("newline before") << QByteArray("\n16") << 0u << NotAnInteger("\n16");
    QTest::newRow("vertical tab before") << QByteArray("\v16") << 0u << NotAnInteger("\v16");
    QTest::newRow("trailing tab") << QByteArray("16\t") << 0u << NotAnInteger("16\t");
    QTest::newRow("escape sequence") << QByteArray("\x1b[31m16") << 0u << NotAnInteger("\x1b[31m16");
    QTest::newRow("delete") << QByteArray("16\x7f") << 0u << NotAnInteger("16\x7f");

    // Markup and formats, kept as typed.
    QTest::newRow("script element") << QByteArray("<script>alert(1)</script>") << 0u
                                    << NotAnInteger("<script>alert(1)</script>");
    QTest::newRow("character references") << QByteArray("&#49;&#54;") << 0u << NotAnInteger("&#49;&#54;");
    QTest::newRow("format placeholder") << QByteArray("%s%n") << 0u << NotAnInteger("%s%n");
    QTest::newRow("quoted") << QByteArray("'16'") << 0u << NotAnInteger("'16'");

    // Invalid UTF-8, kept byte for byte.
    QTest::newRow("bytes FF FE") << QByteArray("\xff\xfe") << 0u << NotAnInteger("\xff\xfe");
    QTest::newRow("lone continuation byte") << QByteArray("1\x80") << 0u << NotAnInteger("1\x80");
    QTest::newRow("cut-off sequence") << QByteArray("16\xe3\x81") << 0u << NotAnInteger("16\xe3\x81");
    QTest::newRow("overlong '1'") << QByteArray("\xc0\xb1") << 0u << NotAnInteger("\xc0\xb1");
}

void TestBadInput::frameRateText()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, intervalMs);
    QFETCH(QByteArray, error);

    // Position 20 so that a speed applied by half would show: 10 pixels a frame, not 1.
    const OptionsOutcome outcome = ApplyOptionsRule(20, 20, Bytes(text));
    Applied applied;
    applied.State.Initialise();
    applied.State.PlaceSourceLine(490, 338);
    const Applied before = applied;
    ApplyOutcome(applied, outcome);

    if (error.isEmpty()) {
        QVERIFY(outcome.Error.empty());
        QVERIFY(outcome.Accepted.has_value());
        QCOMPARE(applied.TimerIntervalMs, intervalMs);
        QCOMPARE(applied.State.VelRatio, 2.0);
        QCOMPARE(applied.State.SourceSpeed, 10);
    } else {
        QVERIFY(!outcome.Accepted.has_value());
        QCOMPARE(QByteArray::fromStdString(outcome.Error), error);
        QCOMPARE(applied.TimerIntervalMs, before.TimerIntervalMs);
        QCOMPARE(applied.State.VelRatio, before.State.VelRatio);
        QCOMPARE(applied.State.SourceSpeed, before.State.SourceSpeed);
    }
}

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
    FrameComposer composer;
    SetUpComposer(composer, bitmap, SolidPicture(38, White), SolidPicture(39, White));
    composer.ResizeCycle(490, 338, presenter);
    for (int i = 0; i < 7; ++i)
        composer.StepCycle(presenter);
    const int presented = presenter.Presented;

    // The bitmap cannot be had: it stays empty, the frame count stays, and the scene is shown.
    composer.ResizeCycle(width, height, presenter);
    QCOMPARE(bitmap.Width(), 0);
    QCOMPARE(bitmap.Height(), 0);
    QCOMPARE(composer.State().DrawCounter, 7);
    QCOMPARE(presenter.Presented, presented + 1);
    composer.StepCycle(presenter); // drawing into the empty bitmap does nothing
    composer.PaintCycle(presenter);
    QCOMPARE(composer.State().DrawCounter, 8);

    // The next resize tries again and composes the current frame at the new size.
    composer.ResizeCycle(640, 480, presenter);
    QCOMPARE(bitmap.Width(), 640);
    QCOMPARE(bitmap.Height(), 480);
    QCOMPARE(composer.State().DrawCounter, 8);
    QCOMPARE(composer.State().Xs0, 128);
    QVERIFY(BlackPixelCount(bitmap) > 0); // the wave fronts of frame 8
}

QTEST_APPLESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
