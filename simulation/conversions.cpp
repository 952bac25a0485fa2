// Exact conversions: integer and exact binary arithmetic only, so the results cannot depend on
// the machine's long double, the FPU's mode or the C locale.
#include "conversions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "conversionerror.h"
#include "optionsrule.h"
#include "windowdefinition.h"
#include "wideint.h"
#include "wrapping.h"

namespace doppler {

namespace {

// The user's text in quotes, then the rest of the message. Built by appending: GCC 12 warns
// falsely (-Wrestrict) on a literal + std::string at -O2.
UserMessage quotedMessage(std::string_view text, std::string_view rest)
{
    UserMessage message;
    message.before.append(ui::QuoteMark);
    message.quoted = std::string(text);
    message.after.append(ui::QuoteMark).append(rest);
    return message;
}

// A non-negative integer as base-10^9 limbs, least significant first: enough to write a double's
// exact decimal expansion.
class DecimalInteger {
public:
    explicit DecimalInteger(std::uint64_t value)
    {
        do {
            limbs.push_back(static_cast<std::uint32_t>(value % LimbBase));
            value /= LimbBase;
        } while (value != 0);
    }

    // factor below 2^32 keeps each product within 64 bits.
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        while (carry != 0) {
            limbs.push_back(static_cast<std::uint32_t>(carry % LimbBase));
            carry /= LimbBase;
        }
    }

    std::string digits() const
    {
        std::string text;
        for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
            char group[9];
            std::uint32_t value = *limb;
            for (int i = 8; i >= 0; --i) {
                group[i] = static_cast<char>('0' + value % 10);
                value /= 10;
            }
            text.append(group, sizeof group);
        }
        const std::size_t first = text.find_first_not_of('0');
        return first == std::string::npos ? "0" : text.substr(first);
    }

private:
    static constexpr std::uint32_t LimbBase = 1000000000;
    std::vector<std::uint32_t> limbs;
};

// A positive finite value's significant digits, correctly rounded to 15 (half to even, as printf
// rounds), and the power of ten of the first. From the exact decimal expansion of m × 2^e: no
// printf, whose floating-point formatting is most of what the page's module would carry of it.
std::string significantDigits(double value, int& exponent)
{
    int binaryExponent = 0;
    const double fraction = std::frexp(value, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int power = binaryExponent - 53; // value = mantissa × 2^power, exactly
    DecimalInteger exact(mantissa);
    int pointShift = 0;
    for (; power >= 31; power -= 31)
        exact.multiply(1u << 31);
    if (power > 0)
        exact.multiply(1u << power);
    // m / 2^k = m × 5^k / 10^k
    for (; power <= -13; power += 13, pointShift += 13)
        exact.multiply(1220703125u); // 5^13
    for (; power < 0; ++power, ++pointShift)
        exact.multiply(5);
    std::string digits = exact.digits();
    exponent = static_cast<int>(digits.size()) - 1 - pointShift;

    constexpr std::size_t Kept = 15;
    if (digits.size() <= Kept)
        return digits;
    const char next = digits[Kept];
    const bool moreAfter = digits.find_first_not_of('0', Kept + 1) != std::string::npos;
    const bool lastOdd = (digits[Kept - 1] - '0') % 2 != 0;
    digits.resize(Kept);
    if (next > '5' || (next == '5' && (moreAfter || lastOdd))) {
        std::size_t i = Kept;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    return digits;
}

} // namespace

UserMessage notAnIntegerMessage(std::string_view text)
{
    return quotedMessage(text, ui::NotAnIntegerWords);
}

UserMessage zeroDivideMessage()
{
    return UserMessage{std::string(ui::ZeroDivideWords), std::nullopt, {}};
}

UserMessage frameRateRangeMessage(std::string_view text)
{
    std::string rest;
    rest.append(ui::FrameRateRangeWords[0]).append(std::to_string(SlowestFrameRate));
    rest.append(ui::FrameRateRangeWords[1]).append(std::to_string(FastestFrameRate));
    rest.append(ui::FrameRateRangeWords[2]);
    return quotedMessage(text, rest);
}

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Round a non-negative 128-bit value divided by 2^shift to the nearest integer, halves to even.
UInt128 shiftRightHalfEven(UInt128 value, int shift)
{
    if (shift <= 0)
        return value;
    if (shift >= 127)
        return 0;
    const UInt128 quotient = value >> shift;
    const UInt128 remainder = value & ((UInt128{1} << shift) - 1);
    const UInt128 half = UInt128{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

} // namespace

std::int32_t parseInteger(std::string_view text)
{
    const auto fail = [text]() -> std::int32_t { throw ConversionError(notAnIntegerMessage(text)); };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hexadecimal = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hexadecimal = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }
    if (i == n)
        return fail();

    std::uint64_t magnitude = 0;
    if (hexadecimal) {
        // Any 32-bit pattern, so "$FFFFFFFF" is -1.
        for (; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return fail();
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
            if (magnitude > 0xFFFFFFFFu)
                return fail();
        }
        const std::int32_t pattern = wrap32(static_cast<std::int64_t>(magnitude));
        return negative ? wrap32(-static_cast<std::int64_t>(pattern)) : pattern;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    for (; i < n; ++i) {
        if (!isDecimalDigit(text[i]))
            return fail();
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > limit)
            return fail();
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

double speedRatioFor(std::int32_t position, std::int32_t maximum)
{
    if (maximum == 0)
        throw ConversionError(zeroDivideMessage());
    // 2 × position is integer arithmetic on 32 bits.
    const std::int64_t numerator = wrappingMul(2, position);
    if (numerator == 0)
        return 0.0;
    const bool negative = (numerator < 0) != (maximum < 0);
    const UInt128 a = static_cast<UInt128>(numerator < 0 ? -numerator : numerator);
    const UInt128 b = static_cast<UInt128>(maximum < 0 ? -static_cast<std::int64_t>(maximum)
                                                       : static_cast<std::int64_t>(maximum));

    // Scale so that the quotient has exactly 64 significant bits: the extended mantissa. With a
    // and b of la and lb bits, a / b lies in (2^(la-lb-1), 2^(la-lb+1)), so the scaled quotient
    // lies in (2^62, 2^64): at most one bit short, never one too many.
    int shift = 63 + bitLength(b) - bitLength(a);
    UInt128 quotient = (a << shift) / b;
    if (quotient < (UInt128{1} << 63)) {
        ++shift;
        quotient = (a << shift) / b;
    }
    const UInt128 twiceRemainder = ((a << shift) % b) * 2;
    if (twiceRemainder > b || (twiceRemainder == b && (quotient & 1) != 0))
        ++quotient; // may reach 2^64, which is still exact below
    // Second rounding, from 64 to 53 bits, when the extended value is stored as a double.
    const UInt128 mantissa = shiftRightHalfEven(quotient, 11);
    const double magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(mantissa)), 11 - shift);
    return negative ? -magnitude : magnitude;
}

std::int32_t sourceSpeedFor(std::int32_t waveSpeed, double ratio)
{
    if (!std::isfinite(ratio) || ratio == 0.0 || waveSpeed == 0)
        return 0;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(ratio), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // exact, < 2^53
    const bool negative = (ratio < 0) != (waveSpeed < 0);
    const auto speedMagnitude = static_cast<std::uint64_t>(waveSpeed < 0 ? -static_cast<std::int64_t>(waveSpeed)
                                                                         : static_cast<std::int64_t>(waveSpeed));
    // The product is exact: at most 32 + 53 bits.
    const UInt128 product = UInt128{mantissa} * speedMagnitude;
    const int scale = exponent - 53;
    std::uint64_t low32;
    if (scale >= 32) {
        low32 = 0; // a multiple of 2^32: wraps to 0
    } else if (scale >= 0) {
        low32 = static_cast<std::uint64_t>(product << scale) & 0xFFFFFFFFu;
    } else {
        low32 = static_cast<std::uint64_t>(shiftRightHalfEven(product, -scale)) & 0xFFFFFFFFu;
    }
    const auto rounded = static_cast<std::int64_t>(low32);
    return wrap32(negative ? -rounded : rounded);
}

std::int64_t intervalForFrameRate(std::int32_t framesPerSecond)
{
    if (framesPerSecond == 0)
        throw ConversionError(zeroDivideMessage());
    const std::int64_t divisor = framesPerSecond < 0 ? -static_cast<std::int64_t>(framesPerSecond)
                                                     : framesPerSecond;
    std::int64_t quotient = 1000 / divisor;
    const std::int64_t twiceRemainder = (1000 % divisor) * 2;
    if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0))
        ++quotient;
    return framesPerSecond < 0 ? -quotient : quotient;
}

std::string formatNumber(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    // 15 significant digits, correctly rounded, then our own layout of them. Our own digits rather
    // than std::to_chars (not every standard library has the floating-point overload with a
    // precision) or printf (the most of the page's module that formatting would be); they are the
    // digits glibc's and musl's printf give for "%.14e".
    int exponent = 0;
    std::string digits = significantDigits(std::fabs(value), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    const auto digitCount = static_cast<int>(digits.size());
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            text += "0";
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else if (digitCount <= exponent + 1) {
            text += digits;
            text.append(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(exponent + 1));
            text += decimalSeparator;
            text += digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        text += digits.substr(0, 1);
        if (digitCount > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += "E";
        text += std::to_string(exponent);
    }
    return text;
}

} // namespace doppler
