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

// What the window keeps of the options: the model and the timer's interval.
struct Applied {
    SimulationState state;
    std::uint32_t timerIntervalMs = 100;
};

// The window's use of the rule: apply all of an accepted outcome, nothing of a rejected one.
void applyOutcome(Applied& applied, const OptionsOutcome& outcome)
{
    if (!outcome.accepted)
        return;
    applyAcceptedOptions(applied.state, *outcome.accepted);
    applied.timerIntervalMs = outcome.accepted->timerIntervalMs;
}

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
    QTest::newRow("minus zero") << QByteArray("-0") << 0u << zeroDivide();
    QTest::newRow("plus zero") << QByteArray("+0") << 0u << zeroDivide();
    QTest::newRow("hex minus zero") << QByteArray("-$0") << 0u << zeroDivide();
    QTest::newRow("long hex zero") << QByteArray("0x00000000") << 0u << zeroDivide();
    QTest::newRow("plus then minus") << QByteArray("+-5") << 0u << notAnInteger("+-5");
    QTest::newRow("sign only, plus") << QByteArray("+") << 0u << notAnInteger("+");
    QTest::newRow("Unicode minus sign") << QByteArray("\u221216") << 0u << notAnInteger("\u221216");
    QTest::newRow("full-width minus") << QByteArray("\uFF0D5") << 0u << notAnInteger("\uFF0D5");

    // Hexadecimal forms.
    QTest::newRow("blanks, dollar hex") << QByteArray(" \t$3E8") << 1u << QByteArray();
    QTest::newRow("plus, 0x hex") << QByteArray("+0x14") << 50u << QByteArray();
    QTest::newRow("hex 1999, the fastest") << QByteArray("$7CF") << 1u << QByteArray();
    QTest::newRow("hex 2000") << QByteArray("$7D0") << 0u << outOfRange("$7D0");
    QTest::newRow("negated all-ones pattern is 1") << QByteArray("-$FFFFFFFF") << 1000u << QByteArray();
    QTest::newRow("all-ones pattern is -1") << QByteArray("$FFFFFFFF") << 0u << outOfRange("$FFFFFFFF");
    QTest::newRow("sign bit pattern, negated") << QByteArray("-$80000000") << 0u << outOfRange("-$80000000");
    QTest::newRow("nine hex digits") << QByteArray("$FFFFFFFFF") << 0u << notAnInteger("$FFFFFFFFF");
    QTest::newRow("sign after dollar") << QByteArray("$-10") << 0u << notAnInteger("$-10");
    QTest::newRow("blank after dollar") << QByteArray("$ 10") << 0u << notAnInteger("$ 10");
    QTest::newRow("two prefixes") << QByteArray("x0x10") << 0u << notAnInteger("x0x10");
    QTest::newRow("doubled x") << QByteArray("0xx10") << 0u << notAnInteger("0xx10");
    QTest::newRow("binary prefix") << QByteArray("0b101") << 0u << notAnInteger("0b101");
    QTest::newRow("Basic hex") << QByteArray("&H10") << 0u << notAnInteger("&H10");
    QTest::newRow("hex suffix") << QByteArray("10h") << 0u << notAnInteger("10h");
    QTest::newRow("exponent") << QByteArray("1e3") << 0u << notAnInteger("1e3");

    // 31- and 32-bit limits.
    QTest::newRow("smallest integer") << QByteArray("-2147483648") << 0u << outOfRange("-2147483648");
    QTest::newRow("largest hex positive") << QByteArray("$7FFFFFFF") << 0u << outOfRange("$7FFFFFFF");
    QTest::newRow("2^32 in decimal") << QByteArray("4294967296") << 0u << notAnInteger("4294967296");
    QTest::newRow("2^64 + 16 in decimal") << QByteArray("18446744073709551632") << 0u
                                          << notAnInteger("18446744073709551632");

    // Long texts.
    const QByteArray zeros(100, '0');
    QTest::newRow("100 leading zeros") << zeros + "16" << 62u << QByteArray();
    QTest::newRow("100 leading hex zeros") << "$" + zeros + "10" << 62u << QByteArray();
    QTest::newRow("64 KiB of letters") << QByteArray(65536, 'a') << 0u << notAnInteger(QByteArray(65536, 'a'));
    QTest::newRow("10 000 blanks, then 20") << QByteArray(10000, ' ') + "20" << 50u << QByteArray();

    // Digits and blanks that are not ASCII.
    QTest::newRow("Devanagari digits") << QByteArray("\u0967\u096C") << 0u << notAnInteger("\u0967\u096C");
    QTest::newRow("superscript digits") << QByteArray("\u00B9\u2076") << 0u << notAnInteger("\u00B9\u2076");
    QTest::newRow("mathematical bold digits") << QByteArray("\U0001D7CF\U0001D7D4") << 0u
                                              << notAnInteger("\U0001D7CF\U0001D7D4");
    QTest::newRow("no-break space before") << QByteArray("\u00A016") << 0u << notAnInteger("\u00A016");
    QTest::newRow("ideographic space before") << QByteArray("\u300016") << 0u << notAnInteger("\u300016");
    QTest::newRow("zero-width space inside") << QByteArray("1\u200B6") << 0u << notAnInteger("1\u200B6");

    // Control characters.
    const QByteArray nul("1\0" "6", 3);
    QTest::newRow("NUL inside, kept in the message") << nul << 0u << notAnInteger(nul);
    QTest::newRow("carriage return before") << QByteArray("\r16") << 0u << notAnInteger("\r16");
    QTest::newRow("newline before") << QByteArray("\n16") << 0u << notAnInteger("\n16");
    QTest::newRow("vertical tab before") << QByteArray("\v16") << 0u << notAnInteger("\v16");
    QTest::newRow("trailing tab") << QByteArray("16\t") << 0u << notAnInteger("16\t");
    QTest::newRow("escape sequence") << QByteArray("\x1b[31m16") << 0u << notAnInteger("\x1b[31m16");
    QTest::newRow("delete") << QByteArray("16\x7f") << 0u << notAnInteger("16\x7f");

    // Markup and formats, kept as typed.
    QTest::newRow("script element") << QByteArray("<script>alert(1)</script>") << 0u
                                    << notAnInteger("<script>alert(1)</script>");
    QTest::newRow("character references") << QByteArray("&#49;&#54;") << 0u << notAnInteger("&#49;&#54;");
    QTest::newRow("format placeholder") << QByteArray("%s%n") << 0u << notAnInteger("%s%n");
    QTest::newRow("quoted") << QByteArray("'16'") << 0u << notAnInteger("'16'");

    // Invalid UTF-8, kept byte for byte.
    QTest::newRow("bytes FF FE") << QByteArray("\xff\xfe") << 0u << notAnInteger("\xff\xfe");
    QTest::newRow("lone continuation byte") << QByteArray("1\x80") << 0u << notAnInteger("1\x80");
    QTest::newRow("cut-off sequence") << QByteArray("16\xe3\x81") << 0u << notAnInteger("16\xe3\x81");
    QTest::newRow("overlong '1'") << QByteArray("\xc0\xb1") << 0u << notAnInteger("\xc0\xb1");
}

void TestBadInput::frameRateText()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, intervalMs);
    QFETCH(QByteArray, error);

    // Position 20 so that a speed applied by half would show: 10 pixels a frame, not 1.
    const OptionsOutcome outcome = applyOptionsRule(20, 20, bytes(text));
    Applied applied;
    applied.state.initialise();
    applied.state.placeSourceLine(490, 338);
    const Applied before = applied;
    applyOutcome(applied, outcome);

    if (error.isEmpty()) {
        QVERIFY(outcome.error.empty());
        QVERIFY(outcome.accepted.has_value());
        QCOMPARE(applied.timerIntervalMs, intervalMs);
        QCOMPARE(applied.state.speedRatio, 2.0);
        QCOMPARE(applied.state.sourceSpeed, 10);
    } else {
        QVERIFY(!outcome.accepted.has_value());
        QCOMPARE(QByteArray::fromStdString(outcome.error), error);
        QCOMPARE(applied.timerIntervalMs, before.timerIntervalMs);
        QCOMPARE(applied.state.speedRatio, before.state.speedRatio);
        QCOMPARE(applied.state.sourceSpeed, before.state.sourceSpeed);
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
    setUpComposer(composer, bitmap, solidPicture(38, White), solidPicture(39, White));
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
    composer.paintCycle(presenter);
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
