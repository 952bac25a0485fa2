// Exact, locale-independent conversions between the user's settings and the animation's numbers.
// Results match an extended-precision FPU rounding half to even, on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "usermessage.h"

namespace doppler {

// The messages a rejected setting is reported with, the user's text in place.
// The words are the window definition's.
UserMessage notAnIntegerMessage(std::string_view text);   // "'<text>' は整数ではありません"
UserMessage zeroDivideMessage();                          // "0 による浮動小数点数除算"
UserMessage frameRateRangeMessage(std::string_view text); // "'<text>' は <slowest> から <fastest> までの整数ではありません"

// Reads a 32-bit integer: optional spaces or tabs, one optional sign, then decimal digits that fit
// the signed range, or "$", "x", "X", "0x", "0X" and hexadecimal digits read as a 32-bit pattern.
// Throws ConversionError "'<text>' は整数ではありません" for anything else.
std::int32_t parseInteger(std::string_view text);

// The speed ratio for a slider position: (2 × position) ÷ maximum, rounded first to a 64-bit
// mantissa and then to the stored double. Throws ConversionError on a zero maximum.
double speedRatioFor(std::int32_t position, std::int32_t maximum);

// Round(waveSpeed × ratio) in pixels per frame: the exact product rounded half to even, then
// wrapped to 32 bits as the field that stores it.
std::int32_t sourceSpeedFor(std::int32_t waveSpeed, double ratio);

// Round(1000 ÷ framesPerSecond) in milliseconds, half to even. Throws ConversionError
// "0 による浮動小数点数除算" for 0.
std::int64_t intervalForFrameRate(std::int32_t framesPerSecond);

// The general format with at most 15 significant digits and no trailing zeros, using the given
// decimal separator: 0.2 gives "0.2", 1.0 gives "1".
std::string formatNumber(double value, std::string_view decimalSeparator = ".");

} // namespace doppler
