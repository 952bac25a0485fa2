// Digits are read by hand, so that no C locale plays a part.
#include "updownrule.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace doppler {

namespace {

std::optional<int> decimalInRange(std::string_view text, int minimum, int maximum)
{
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops here before value can overflow.
        if (value > maximum)
            return std::nullopt;
    }
    if (value < minimum)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

// The members are set in the order they are declared, so both ends are ready when the position is
// clamped. A maximum below the minimum is raised to it, as std::clamp needs ordered ends.
UpDownRule::UpDownRule(int minimum, int maximum, int position)
    : lowest(minimum)
    , highest(std::max(minimum, maximum))
    , current(std::clamp(position, lowest, highest))
{
}

void UpDownRule::setRange(int minimum, int maximum)
{
    lowest = minimum;
    highest = std::max(minimum, maximum);
    setPosition(current);
}

void UpDownRule::setPosition(int position)
{
    current = std::clamp(position, lowest, highest);
}

int UpDownRule::readPosition(std::string_view editText) const
{
    return decimalInRange(editText, lowest, highest).value_or(current);
}

std::string UpDownRule::step(std::string_view editText, int delta)
{
    // Added in 64 bits, so a large delta cannot overflow int before the clamp. With a range of 1
    // to 10, "8" and a delta of 5 give 13, then 10.
    const long long target = static_cast<long long>(readPosition(editText)) + delta;
    current = static_cast<int>(std::clamp<long long>(target, lowest, highest));
    return positionText();
}

std::string UpDownRule::positionText() const
{
    // Room for the longest int, "-2147483648" at 11 characters, so to_chars cannot run out.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, current).ptr;
    // to_chars writes no terminating zero; end marks where the text stops.
    return std::string(digits, end);
}

} // namespace doppler
