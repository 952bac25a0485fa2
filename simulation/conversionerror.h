// The error a failed conversion raises: its message is the exact text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace doppler {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace doppler
