// A message for the user, in the parts it is written in: so that a view can set the text it quotes
// (the user's own typing) apart from the words around it, without taking the message apart again.
#pragma once

#include <optional>
#include <string>

namespace doppler {

struct UserMessage {
    std::string before;                // up to and with the opening quote mark, or the whole message
    std::optional<std::string> quoted; // the user's text as typed; none when the message quotes nothing
    std::string after;                 // from the closing quote mark on

    // The message as one text.
    std::string text() const
    {
        std::string whole = before;
        if (quoted)
            whole.append(*quoted);
        whole.append(after);
        return whole;
    }
    bool empty() const { return before.empty() && !quoted && after.empty(); }

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

} // namespace doppler
