// How an up-down control bound to an edit steps: it reads the edit as a decimal within its range,
// falling back to its last position when the edit holds anything else, moves by whole steps
// without wrapping, and the edit then shows the new position.
#pragma once

#include <string>
#include <string_view>

namespace doppler {

class UpDownRule {
public:
    UpDownRule(int minimum, int maximum, int position);

    int minimum() const { return lowest; }
    int maximum() const { return highest; }
    int position() const { return current; }

    // A narrower range pulls the position in.
    void setRange(int minimum, int maximum);
    // Clamped to the range.
    void setPosition(int position);

    // The number a step starts from: the edit's text when it is plain decimal digits within the
    // range (no sign, blanks or separators), else the last position.
    int readPosition(std::string_view editText) const;
    // Moves delta positions from what the edit holds, stopping at the ends; the text the edit
    // shows afterwards, written even at an end.
    std::string step(std::string_view editText, int delta);
    // The position as the edit shows it.
    std::string positionText() const;

private:
    int lowest;
    int highest;
    int current;
};

} // namespace doppler
