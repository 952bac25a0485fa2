// The user's text as an error message quotes it: short enough for a message box on any screen,
// with nothing in it that could break the message's lines or leak its direction out of the quote.
// Counted in UTF-16 units, as the platforms' text boxes count characters.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace doppler {

// Where a text's user-perceived characters begin and end: the platform's Unicode data, which a
// view gives the animation.
class TextBoundaries {
public:
    virtual ~TextBoundaries() = default;
    // Ascending UTF-16 offsets of the text's grapheme cluster boundaries, 0 and its size included.
    virtual std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) const = 0;
};

// Where no view gives better: every code point a cluster of its own.
class CodePointBoundaries final : public TextBoundaries {
public:
    std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) const override;
};
const TextBoundaries& codePointBoundaries();

// A longer text keeps this many units at each end, a line or two in any message box.
inline constexpr std::size_t QuoteKeptAtEachEnd = 32;
inline constexpr std::size_t LongestQuote = 2 * QuoteKeptAtEachEnd + 16;

// The text to put inside the quote's own isolate, which the view adds: longer than LongestQuote, it
// is its beginning and end around an ellipsis, cut at grapheme boundaries (ascending offsets, from
// the platform's Unicode data; those within QuoteKeptAtEachEnd of either end are read) or, where a
// cluster is longer than the part kept, between code points. What breaks a line shows as a space,
// a pop that would close the quote's isolate early is dropped, and isolates the text leaves open
// are closed.
std::u16string quotedText(std::u16string_view typed, std::span<const std::size_t> graphemeBoundaries);

// The same for UTF-8 text, with boundaries counted in UTF-16 units; a malformed sequence counts as
// one replacement character.
std::string quotedText(std::string_view typedUtf8, std::span<const std::size_t> graphemeBoundaries);
// The same, with the boundaries the platform finds.
std::string quotedText(std::string_view typedUtf8, const TextBoundaries& boundaries);

} // namespace doppler
