// The exact conversions of the user's settings: tables, ratio text, integer reading, the options rule,
// and the ratio for slider maxima other than 20 against the hardware's extended division.
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

#include "conversionerror.h"
#include "conversions.h"
#include "windowdefinition.h"

using namespace doppler;

namespace {

// The quotient as an extended-precision FPU divides it (a 64-bit mantissa, half to even), then
// stored as a double: the hardware's own answer, where long double is that format.
constexpr bool HasExtendedPrecision = std::numeric_limits<long double>::digits == 64;

// Gives the expected ratio 2 × position / maximum, kept apart from speedRatioFor so that the two
// can be compared. The maximum must not be zero. The result is rounded twice, first by the long
// double division and then by the cast to double.
double extendedRatio(std::int32_t position, std::int32_t maximum)
{
    // Position is widened to 64 bits before it is doubled, so a position above 2^30 cannot
    // overflow. Both operands fit a 64-bit mantissa exactly, which leaves the division as the
    // first step that rounds.
    return static_cast<double>(static_cast<long double>(2 * static_cast<std::int64_t>(position))
                               / static_cast<long double>(maximum));
}

// Round(waveSpeed × ratio): the product is exact in a 64-bit mantissa; rounding is half to even.
std::int32_t extendedSourceSpeed(std::int32_t waveSpeed, double ratio)
{
    // nearbyint follows the current rounding mode, half to even by default. The cast does not
    // wrap, so the rounded value must fit 32 bits. The tests here stay well inside: the ratio is
    // at most 2 in size and the wave speed at most 2051, which gives 4102.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<long double>(waveSpeed) * static_cast<long double>(ratio)));
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot named like a test plus _data runs
// first and fills a table, and the test then runs once for each row. QFETCH finds a column by name
// and type, so both must match the addColumn call exactly.
class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void speedTable_data();
    void speedTable();
    void storedRatioIsTheDoubleNearestTheTenth();
    void creationRatio();
    void ratioRoundedTwice_data();
    void ratioRoundedTwice();
    void ratioForOtherMaxima();
    void sourceSpeedRoundsThenWraps_data();
    void sourceSpeedRoundsThenWraps();
    void frameRateTable_data();
    void frameRateTable();
    void ratioText_data();
    void ratioText();
    void strToIntAccepts_data();
    void strToIntAccepts();
    void strToIntRejects_data();
    void strToIntRejects();
};

void TestConversions::speedTable_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("ratioText");
    QTest::addColumn<int>("sourceSpeed");
    const char* texts[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1",
                           "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"};
    // The speeds are 5 × p / 10, rounded half to even, but the odd positions show which side of
    // the tenth the double lies on. The double for 0.1 is slightly above it, so 5 × 0.1 passes 0.5
    // and gives 1; the one for 0.3 is slightly below, so 1.49… gives 1. Only 0.5 and 1.5 are true
    // halves, giving 2 and 8. Rounding the product to a double first would lose this difference.
    const int speeds[] = {0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10};
    for (int p = 0; p <= 20; ++p)
        QTest::addRow("position %d", p) << p << QString::fromLatin1(texts[p]) << speeds[p];
}

void TestConversions::speedTable()
{
    QFETCH(int, position);
    QFETCH(QString, ratioText);
    QFETCH(int, sourceSpeed);
    // The stored ratio feeds both checks, so a row ties the text the user reads to the speed the
    // source gets. Position 7 gives "0.7" and, from 3.49…, a speed of 3.
    const double ratio = speedRatioFor(position, 20);
    QCOMPARE(QString::fromStdString(formatNumber(ratio)), ratioText);
    QCOMPARE(sourceSpeedFor(5, ratio), sourceSpeed);
}

void TestConversions::storedRatioIsTheDoubleNearestTheTenth()
{
    // Rounding 64 bits then 53 lands on the double nearest p / 10 for every slider position.
    for (int p = 0; p <= 20; ++p)
        QCOMPARE(speedRatioFor(p, 20), p / 10.0);
    // The sign may come from the position or from the maximum, and both give -6 / 20. A zero
    // maximum must raise ConversionError; a plain floating-point division would give infinity
    // instead.
    QCOMPARE(speedRatioFor(-3, 20), -0.3);
    QCOMPARE(speedRatioFor(3, -20), -0.3);
    QVERIFY_THROWS_EXCEPTION(ConversionError, speedRatioFor(1, 0));
}

void TestConversions::creationRatio()
{
    std::uint64_t bits = 0;
    const double ratio = 0.2;
    // memcpy reads the bit pattern without breaking the aliasing rules, as a pointer cast would.
    // Comparing bits pins the literal to one exact double, which a comparison with a tolerance
    // could not do.
    std::memcpy(&bits, &ratio, sizeof bits);
    QCOMPARE(bits, std::uint64_t{0x3FC999999999999A});
    QCOMPARE(sourceSpeedFor(5, ratio), 1);
}

void TestConversions::sourceSpeedRoundsThenWraps_data()
{
    // Round(wave speed × ratio), halves to even, kept to its low 32 bits, at every scale of the
    // ratio: a fraction shifted out, none (2^52), shifted in (2^53), shifted past 32 bits.
    QTest::addColumn<int>("waveSpeed");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("sourceSpeed");
    // The products 2.5 and 3.5 are exact in binary, so these rows are true ties and go to 2 and 4.
    // The next row gives -7.5, whose even neighbour is -8, so the tie rule does not depend on the
    // sign.
    QTest::newRow("a half rounds down to even") << 1 << 2.5 << 2;
    QTest::newRow("a half rounds up to even") << 1 << 3.5 << 4;
    QTest::newRow("negative wave speed") << -3 << 2.5 << -8;
    // 2^31 is one more than the largest int. Its low 32 bits have only the sign bit set, which
    // reads as the smallest int. Expected values from here on are written out, because
    // extendedSourceSpeed cannot wrap.
    QTest::newRow("2^31 wraps to the lowest") << 1 << std::ldexp(1.0, 31) << std::numeric_limits<int>::min();
    QTest::newRow("past 2^32 keeps the low bits") << 1 << std::ldexp(1.0, 32) + 5 << 5;
    // Doubles from 2^51 up to 2^52 are 0.5 apart, so one fraction bit is left. The product is 5 ×
    // 2^51 + 15; the first term is a multiple of 2^32 and drops out, leaving 15. The negative row
    // leaves -15 in the same way.
    QTest::newRow("one fraction bit, at 2^51") << 5 << std::ldexp(1.0, 51) + 3 << 15;
    QTest::newRow("one fraction bit, negative") << -5 << std::ldexp(1.0, 51) + 3 << -15;
    QTest::newRow("no fraction bits, at 2^52") << 3 << std::ldexp(1.0, 52) + 1 << 3;
    // From 2^53 doubles are 2 apart, so the mantissa must be shifted left to give the integer. The
    // product 3 × 2^53 + 6 keeps 6.
    QTest::newRow("shifted in, at 2^53") << 3 << std::ldexp(1.0, 53) + 2 << 6;
    // The lowest mantissa bit of 1e300 stands far above 2^32, so the low 32 bits are all zero
    // whatever the wave speed. The shift here is much wider than a machine word, which a plain C++
    // shift does not allow.
    QTest::newRow("a multiple of 2^32") << 7 << 1e300 << 0;
}

void TestConversions::sourceSpeedRoundsThenWraps()
{
    QFETCH(int, waveSpeed);
    QFETCH(double, ratio);
    QFETCH(int, sourceSpeed);
    QCOMPARE(sourceSpeedFor(waveSpeed, ratio), sourceSpeed);
}

void TestConversions::ratioRoundedTwice_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    // Maxima where rounding to 64 bits and then to 53 differs from one rounding of the quotient.
    QTest::newRow("2051 positions, at 115: the second rounding goes up") << 115 << 2051;
    QTest::newRow("2055 positions, at 1999: the second rounding goes down") << 1999 << 2055;
    QTest::newRow("2067 positions, at 41: a small ratio") << 41 << 2067;
    QTest::newRow("2051 positions, at -115: the same below zero") << -115 << 2051;
    QTest::newRow("-2055 positions, at 1999: a negative maximum") << 1999 << -2055;
}

void TestConversions::ratioRoundedTwice()
{
    // Where long double is no wider than double, extendedRatio rounds only once and cannot serve
    // as the reference, so the rows are skipped rather than compared with a wrong answer.
    if (!HasExtendedPrecision)
        QSKIP("long double is not the extended format here");
    QFETCH(int, position);
    QFETCH(int, maximum);
    // The check below divides in double instead. There 2.0 × position is exact, so the quotient is
    // rounded once, and the row counts only if that differs from this value.
    const double expected = extendedRatio(position, maximum);
    // The row shows double rounding only if one rounding would give another double.
    QVERIFY(expected != 2.0 * position / maximum);
    QCOMPARE(speedRatioFor(position, maximum), expected);
    QCOMPARE(sourceSpeedFor(2051, speedRatioFor(position, maximum)), extendedSourceSpeed(2051, expected));
}

// Every position of slider maxima other than the designed 20: the ratio and the speed in pixels
// the hardware's extended division gives.
void TestConversions::ratioForOtherMaxima()
{
    if (!HasExtendedPrecision)
        QSKIP("long double is not the extended format here");
    QList<int> maxima;
    for (int maximum = 1; maximum <= 64; ++maximum)
        maxima << maximum;
    // This range holds the maxima used in the double rounding rows, 2051, 2055 and 2067, and tries
    // every position of each, not just the chosen ones.
    for (int maximum = 2040; maximum <= 2110; ++maximum)
        maxima << maximum;
    maxima << 65535 << 1000003;
    int compared = 0;
    for (const int maximum : maxima) {
        // Large maxima are sampled to keep the run short: 65535 gets a stride of 65 and 1000003 a
        // stride of 1003, about 2000 positions each. Smaller maxima are tried in full.
        const int stride = maximum > 5000 ? maximum / 997 : 1;
        for (int position = -maximum; position <= maximum; position += stride) {
            const double expected = extendedRatio(position, maximum);
            const double ratio = speedRatioFor(position, maximum);
            // The test uses != because QCOMPARE allows doubles a small relative difference, which
            // would hide an error in the last bit. The message prints 17 significant digits,
            // enough to tell any two doubles apart.
            if (ratio != expected)
                QFAIL(qPrintable(QStringLiteral("position %1 of %2: %3, expected %4")
                                     .arg(position).arg(maximum).arg(ratio, 0, 'g', 17).arg(expected, 0, 'g', 17)));
            for (const std::int32_t waveSpeed : {5, 7, 2051}) {
                // The speed is computed from the ratio just checked, so a failure here points to
                // the product or its rounding and not to the division.
                const std::int32_t speed = sourceSpeedFor(waveSpeed, ratio);
                if (speed != extendedSourceSpeed(waveSpeed, expected))
                    QFAIL(qPrintable(QStringLiteral("position %1 of %2 at wave speed %3: %4 pixels, expected %5")
                                         .arg(position).arg(maximum).arg(waveSpeed).arg(speed)
                                         .arg(extendedSourceSpeed(waveSpeed, expected))));
            }
            ++compared;
        }
    }
    // Guards against loops that end early and pass with nothing compared. The ranges above give
    // about 303,000 positions, most of them from the maxima 2040 to 2110.
    QVERIFY(compared > 100000);
}

void TestConversions::frameRateTable_data()
{
    QTest::addColumn<int>("framesPerSecond");
    QTest::addColumn<qint64>("intervalMs");
    // Each interval is 1000 / n rounded half to even. The entry for 16 shows the tie: 62.5 gives
    // 62, not 63. The array starts at one frame per second, hence the index n - 1 below.
    const int intervals[] = {1000, 500, 333, 250, 200, 167, 143, 125, 111, 100,
                             91, 83, 77, 71, 67, 62, 59, 56, 53, 50};
    for (int n = 1; n <= 20; ++n)
        QTest::addRow("%d fps", n) << n << qint64{intervals[n - 1]};
    // These rows leave the table's range: 1000 / 2000 is 0.5 and goes to 0, and -62.5 goes to -62.
    // The smallest int gives a tiny negative quotient that rounds to 0, so a caller can receive an
    // interval of zero or less.
    QTest::newRow("2000 fps: half goes to even 0") << 2000 << qint64{0};
    QTest::newRow("negative") << -16 << qint64{-62};
    QTest::newRow("smallest integer") << std::numeric_limits<int>::min() << qint64{0};
}

void TestConversions::frameRateTable()
{
    QFETCH(int, framesPerSecond);
    QFETCH(qint64, intervalMs);
    QCOMPARE(intervalForFrameRate(framesPerSecond), intervalMs);
}

void TestConversions::ratioText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "." << "0";
    QTest::newRow("creation value") << 0.2 << "." << "0.2";
    QTest::newRow("comma separator") << 0.5 << "," << "0,5";
    QTest::newRow("whole number has no separator") << 2.0 << "," << "2";
    QTest::newRow("15 significant digits") << 1.0 / 3.0 << "." << "0.333333333333333";
    // The sum is stored slightly above 0.3. At 15 digits the excess disappears, and the zeros left
    // at the end are dropped.
    QTest::newRow("rounds at 15 digits") << 0.1 + 0.2 << "." << "0.3";
    QTest::newRow("negative") << -1.5 << "." << "-1.5";
    // This row and the next mark the lower edge of fixed notation: 0.00001 is still written out,
    // while 0.000001 turns to an exponent without padding or a plus sign.
    QTest::newRow("small stays fixed") << 0.00001 << "." << "0.00001";
    QTest::newRow("smaller is scientific") << 0.000001 << "." << "1E-6";
    QTest::newRow("15 integer digits stay fixed") << 123456789012345.0 << "." << "123456789012345";
    QTest::newRow("16 integer digits are scientific") << 1234567890123456.0 << "." << "1.23456789012346E15";
    // The separator in each notation the formatter writes.
    QTest::newRow("comma: fraction after whole digits") << 12345.678 << "," << "12345,678";
    QTest::newRow("comma: negative") << -1.5 << "," << "-1,5";
    QTest::newRow("comma: leading zeros after it") << 0.00015 << "," << "0,00015";
    QTest::newRow("comma: scientific with a fraction") << 1234567890123456.0 << "," << "1,23456789012346E15";
    QTest::newRow("comma: small scientific with a fraction") << 0.0000015 << "," << "1,5E-6";
    QTest::newRow("comma: scientific, one digit, none") << 1e15 << "," << "1E15";
    QTest::newRow("comma: 15 digits, none") << 123456789012345.0 << "," << "123456789012345";
    QTest::newRow("a separator of two bytes") << -0.25 << "٫" << "-0٫25";
    QTest::newRow("a separator of two bytes, scientific") << 2.5e-7 << "٫" << "2٫5E-7";
    // Rounding at the 15th digit may carry into a new one, and exponents run to three digits.
    QTest::newRow("rounding carries into a new digit") << 0.9999999999999999 << "." << "1";
    // Rounding to 15 digits turns this value into 10^15, which has 16 integer digits. The notation
    // must therefore be chosen after rounding; the unrounded value would still look like a fixed
    // one.
    QTest::newRow("carries past the fixed range") << 999999999999999.9 << "." << "1E15";
    QTest::newRow("three-digit exponent") << 1e300 << "." << "1E300";
    QTest::newRow("smallest subnormal") << 5e-324 << "." << "4.94065645841247E-324";
    QTest::newRow("just past 2^53: a single doubling") << 9007199254740994.0 << "." << "9.00719925474099E15";
    QTest::newRow("largest double") << 1.7976931348623157e308 << "." << "1.79769313486232E308";
    QTest::newRow("smallest normal") << 2.2250738585072014e-308 << "." << "2.2250738585072E-308";
    // An exact half past the 15th digit rounds to the even digit, as printf does.
    QTest::newRow("half rounds down to even") << 123456789012344.5 << "." << "123456789012344";
    // Both halves are stored exactly at this size, so they are real ties: 344.5 ends in 344 and
    // 345.5 in 346. Adding a half and truncating would get the row above wrong.
    QTest::newRow("half rounds up to even") << 123456789012345.5 << "." << "123456789012346";
    QTest::newRow("half, scientific, rounds to even") << 1234567890123445.0 << "." << "1.23456789012344E15";
    QTest::newRow("just past half rounds up") << 1234567890123445.25 << "." << "1.23456789012345E15";
}

void TestConversions::ratioText()
{
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // The separator is passed as UTF-8 bytes, so it may be longer than one char and must be
    // inserted as a string.
    QCOMPARE(QString::fromStdString(formatNumber(value, separator.toStdString())), text);
}

void TestConversions::strToIntAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "16" << 16;
    QTest::newRow("leading spaces and tab") << " \t 7" << 7;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("minus sign") << "-5" << -5;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    // The magnitude 2147483648 is valid only with a minus sign. Reading it as a positive int
    // before negating would overflow.
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
    QTest::newRow("dollar hex") << "$10" << 16;
    QTest::newRow("x hex") << "x1f" << 31;
    QTest::newRow("X hex") << "XFF" << 255;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0XaB" << 171;
    QTest::newRow("sign before hex prefix") << "-$10" << -16;
    // Hex digits fill 32 bits that are then read as signed, so eight F digits mean -1. A minus
    // sign is applied afterwards, which is why the negated pattern gives 1.
    QTest::newRow("hex is a 32-bit pattern") << "$FFFFFFFF" << -1;
    QTest::newRow("hex sign bit") << "$80000000" << std::numeric_limits<int>::min();
    QTest::newRow("negated pattern") << "-$FFFFFFFF" << 1;
    // Nine digits are accepted because leading zeros add nothing to the value. The limit is on the
    // value, not on the length of the text.
    QTest::newRow("hex leading zeros") << "$000000001" << 1;
    QTest::newRow("every hex digit, low") << "$01234567" << 0x01234567;
    QTest::newRow("every hex digit, high") << "x89abcdef" << static_cast<int>(0x89ABCDEFu);
    QTest::newRow("every hex digit, capitals") << "0X9ABCDEF" << 0x9ABCDEF;
}

void TestConversions::strToIntAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(parseInteger(text.toStdString()), value);
}

void TestConversions::strToIntRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "  \t";
    // Blanks are skipped only at the front. One at the end, or between sign and digits, makes the
    // whole text invalid, so callers that want to allow it must trim first.
    QTest::newRow("trailing blank") << "16 ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "--5";
    QTest::newRow("bare dollar") << "$";
    QTest::newRow("bare 0x") << "0x";
    QTest::newRow("bare x after sign") << "-x";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("letters") << "abc";
    QTest::newRow("hex digit in decimal") << "1f";
    QTest::newRow("just past the top") << "2147483648";
    QTest::newRow("just past the bottom") << "-2147483649";
    QTest::newRow("hex past 32 bits") << "$100000000";
    // The characters either side of each range of hex digits.
    for (const char* text : {"$/", "$:", "$@", "$G", "$`", "$g"})
        QTest::addRow("hex digit %s", text) << QString::fromLatin1(text);
    // These characters count as digits in Unicode, but only the ASCII digits are accepted. A test
    // such as QChar::isDigit would let them through.
    QTest::newRow("full-width digits") << "１６";
    QTest::newRow("Arabic-Indic digits") << "١٦";
    QTest::newRow("blank before sign's number") << "- 5";
    QTest::newRow("newline") << "16\n";
    QTest::newRow("markup") << "<b>1</b>";
    // Far too long for any integer type, so the range must be checked while the digits are read,
    // before the running value overflows.
    QTest::newRow("long digit string") << QString(400, QLatin1Char('9'));
}

void TestConversions::strToIntRejects()
{
    QFETCH(QString, text);
    const std::string typed = text.toStdString();
    try {
        parseInteger(typed);
        QFAIL("accepted a text that is not an integer");
    } catch (const ConversionError& error) {
        // The message must repeat the text as typed, blanks, markup and non-ASCII characters
        // included. For "16 " the trailing blank stays inside the quotes, so the text is not
        // trimmed on its way to the error.
        const std::string quote(ui::QuoteMark);
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString::fromStdString(quote + typed + quote + std::string(ui::NotAnIntegerWords)));
    }
}

// The tests need no event loop, so this main creates no application object. The moc output is
// included below because a Q_OBJECT class defined in a .cpp file needs its meta-object code in the
// same file.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
