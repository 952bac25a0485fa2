// Fuzzes the options-apply rule: any frame-rate text with any slider position of 0 to 20 gives
// either a usable interval with the speed of the table, or exactly one of the three error texts
// with the text in place; never anything else, never half of both.
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "optionsrule.h"

namespace {

constexpr std::int32_t SliderMaximum = 20;
// Source speed in pixels per frame for each slider position, as the extended-precision original
// rounds it.
constexpr std::int32_t SpeedTable[SliderMaximum + 1] = {0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5,
                                                        6, 6, 7, 7, 8, 8, 8, 9, 9, 10};

// The text as C escapes, so that NULs and control characters show in the report.
std::string escaped(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 15];
        }
    }
    return escaped;
}

[[noreturn]] void fail(const std::string& what, std::string_view text, std::int32_t position)
{
    const std::string report = "options rule: " + what + " (position " + std::to_string(position) +
                               ", text \"" + escaped(text) + "\")\n";
    std::fputs(report.c_str(), stderr);
    std::abort();
}

// The integer the frame-rate text stands for, read a second way (std::from_chars for the digits)
// so that the rule's own reader is checked, not restated.
std::optional<std::int32_t> referenceInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
        if (text.substr(0, prefix.size()) == prefix) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    if (base == 16) {
        // A 32-bit pattern, negated as a 32-bit value.
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::int32_t position = data[0] % (SliderMaximum + 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const doppler::OptionsOutcome outcome = doppler::applyOptionsRule(position, SliderMaximum, text);
    if (outcome.accepted.has_value() == !outcome.error.empty())
        fail("not exactly one of an outcome and an error", text, position);

    const std::string typed(text);
    const std::optional<std::int32_t> framesPerSecond = referenceInteger(text);
    std::string expectedError;
    if (!framesPerSecond)
        expectedError = "'" + typed + "' は整数ではありません";
    else if (*framesPerSecond == 0)
        expectedError = "0 による浮動小数点数除算";
    else if (*framesPerSecond < 1 || *framesPerSecond > 1999)
        expectedError = "'" + typed + "' は 1 から 1999 までの整数ではありません";

    if (!expectedError.empty()) {
        if (outcome.error.text() != expectedError)
            fail("wrong error \"" + escaped(outcome.error.text()) + "\"", text, position);
        return 0;
    }
    if (!outcome.accepted)
        fail("rejected an integer frame rate with \"" + escaped(outcome.error.text()) + "\"", text, position);
    const doppler::AcceptedOptions& accepted = *outcome.accepted;
    // 1000 ÷ n in extended precision, rounded half to even (the default rounding mode).
    std::fesetround(FE_TONEAREST);
    const long double interval = std::nearbyint(1000.0L / static_cast<long double>(*framesPerSecond));
    if (accepted.timerIntervalMs < 1 || accepted.timerIntervalMs > 1000 ||
        static_cast<long double>(accepted.timerIntervalMs) != interval)
        fail("interval " + std::to_string(accepted.timerIntervalMs) + " ms", text, position);
    if (accepted.speedRatio != position / 10.0 || accepted.sourceSpeed != SpeedTable[position])
        fail("speed " + std::to_string(accepted.sourceSpeed) + " for ratio " + std::to_string(accepted.speedRatio),
             text, position);
    // Applied as the window applies it: the speed changes, the clock and the constants do not.
    doppler::SimulationState state(490, 338);
    state.frame = 7;
    doppler::applyAcceptedOptions(state, accepted);
    if (state.speedRatio != accepted.speedRatio || state.sourceSpeed != accepted.sourceSpeed || state.frame != 7 ||
        state.emissionPeriod != 4 || state.waveSpeed != 5 || state.lastWaveFront != 25)
        fail("applying the accepted options changed more than the speed", text, position);
    return 0;
}
