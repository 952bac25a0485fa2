// The error a failed conversion raises: its message is the exact text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace doppler {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message), text(message) {}

    // The whole message: what() ends at a NUL character the typed text may hold.
    const std::string& message() const { return text; }

private:
    std::string text;
};

} // namespace doppler
