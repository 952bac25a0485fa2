// The error a failed conversion raises: its message is the exact text the user is shown, in its parts.
#pragma once

#include <stdexcept>
#include <string>

#include "usermessage.h"

namespace doppler {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const UserMessage& message) : std::runtime_error(message.text()), parts(message) {}

    // The message in its parts: what() ends at a NUL character the typed text may hold.
    const UserMessage& message() const { return parts; }

private:
    UserMessage parts;
};

} // namespace doppler
