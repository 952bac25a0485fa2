// Shortening and isolating the quoted text, once for every view.
#include "quotedtext.h"

#include <algorithm>
#include <cstdint>

namespace doppler {

namespace {

// Prepares typed text for quoting in a message. UTF-8 input is decoded to UTF-16, shortened around
// an ellipsis, then stripped of line breaks and stray direction controls, and encoded again.
// Boundaries are offsets into the whole decoded text, so they must be found before shortening.
// Isolates are balanced after shortening, because the cut can remove one half of a pair.
constexpr char16_t Ellipsis = u'\u2026';
constexpr char16_t LeftToRightIsolate = u'\u2066';
constexpr char16_t RightToLeftIsolate = u'\u2067';
constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

bool isHighSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xD800;
}

bool isLowSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xDC00;
}

// What a message box would break a line at; the one-line edit box showed it as a space.
bool breaksLine(char16_t unit)
{
    return (unit < 0x20 && unit != u'\t') || unit == u'\u0085' || unit == u'\u2028' || unit == u'\u2029';
}

// Returns at most 65 units once it cuts: 100 units with a boundary at every offset keep 0 to 31
// and 68 to 99. Only texts over 80 units get past the first test, so the two kept parts cannot
// overlap.
std::u16string shortened(std::u16string_view text, std::span<const std::size_t> boundaries)
{
    if (text.size() <= LongestQuote)
        return std::u16string(text);
    // The end of the beginning kept: the last grapheme boundary at or before the limit, else a
    // code point boundary.
    const std::size_t headLimit = QuoteKeptAtEachEnd;
    std::size_t head = 0;
    for (const std::size_t boundary : boundaries) {
        if (boundary > 0 && boundary <= headLimit)
            head = std::max(head, boundary);
    }
    // Still 0 when no boundary lies in 1 to 32, as with one long cluster. If unit 31 is a high
    // surrogate, the cut moves back to 31 so that its pair is not split.
    if (head == 0)
        head = isHighSurrogate(text[headLimit - 1]) ? headLimit - 1 : headLimit;
    // The start of the end kept: the first grapheme boundary at or after the limit, else a code
    // point boundary.
    const std::size_t tailLimit = text.size() - QuoteKeptAtEachEnd;
    std::size_t tail = text.size();
    for (const std::size_t boundary : boundaries) {
        if (boundary >= tailLimit && boundary < text.size())
            tail = std::min(tail, boundary);
    }
    // The mirror case: starting on a low surrogate would keep half a pair, so the cut moves one
    // unit on.
    if (tail == text.size())
        tail = isLowSurrogate(text[tailLimit]) ? tailLimit + 1 : tailLimit;
    std::u16string result(text.substr(0, head));
    result += Ellipsis;
    result += text.substr(tail);
    return result;
}

// Keeps a running count of open isolates. A pop, an isolate and "a" come out as the isolate, "a"
// and one added pop.
std::u16string isolatedContent(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    std::size_t open = 0;
    for (const char16_t unit : text) {
        if (unit == LeftToRightIsolate || unit == RightToLeftIsolate || unit == FirstStrongIsolate) {
            ++open;
        } else if (unit == PopDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        result += breaksLine(unit) ? u' ' : unit;
    }
    result.append(open, PopDirectionalIsolate);
    return result;
}

std::u16string utf16(std::string_view utf8)
{
    std::u16string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // 0 marks a byte that cannot start a sequence, such as a lone continuation byte.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        // The length test comes first, so the loop below never reads past the end of a truncated
        // sequence.
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Least is indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach, and is rejected.
        if (valid && (code < Least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            valid = false;
        if (!valid) {
            text += u'\uFFFD';
            // Moves on a single byte, so a good character right after a broken lead byte is still
            // decoded.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        i += length;
    }
    return text;
}

std::string utf8(std::u16string_view text)
{
    std::string bytes;
    // Three bytes a unit is the upper bound: a surrogate pair takes four bytes for its two units.
    bytes.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            // An unpaired surrogate has no UTF-8 form, so it becomes the replacement character.
            code = 0xFFFD;
        }
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

} // namespace

std::u16string quotedText(std::u16string_view typed, std::span<const std::size_t> graphemeBoundaries)
{
    return isolatedContent(shortened(typed, graphemeBoundaries));
}

std::string quotedText(std::string_view typedUtf8, std::span<const std::size_t> graphemeBoundaries)
{
    return utf8(quotedText(utf16(typedUtf8), graphemeBoundaries));
}

std::string quotedText(std::string_view typedUtf8, const TextBoundaries& boundaries)
{
    const std::u16string text = utf16(typedUtf8);
    // The boundaries are measured on the same decoded text that is then cut, so the offsets agree.
    return utf8(quotedText(text, boundaries.graphemeBoundaries(text)));
}

const TextBoundaries& codePointBoundaries()
{
    // Built on the first call and shared by all callers, so the returned reference stays usable
    // after the call.
    static const CodePointBoundaries boundaries;
    return boundaries;
}

std::vector<std::size_t> CodePointBoundaries::graphemeBoundaries(std::u16string_view text) const
{
    std::vector<std::size_t> offsets;
    offsets.reserve(text.size() + 1);
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Leaves out only the offset between the halves of a surrogate pair. The tests for 0 and
        // the size come first because text[i - 1] and text[i] would otherwise be out of range;
        // empty text gives the single offset 0.
        if (i == 0 || i == text.size() || !isLowSurrogate(text[i]) || !isHighSurrogate(text[i - 1]))
            offsets.push_back(i);
    }
    return offsets;
}

} // namespace doppler
