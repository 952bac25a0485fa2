// Where the user's text may be cut for a message: Qt's Unicode data, for the animation's rule.
#pragma once

#include "quotedtext.h"

class Graphemes final : public doppler::TextBoundaries {
public:
    std::vector<std::size_t> graphemeBoundaries(std::u16string_view text) const override;
};
