// What accepting the options dialog does to the animation, as one pure function: every setting is
// checked before any of it is applied, so a rejected text leaves speed and interval as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "simulationstate.h"
#include "usermessage.h"

namespace doppler {

struct AcceptedOptions {
    double speedRatio = 0;
    std::int32_t sourceSpeed = 0;
    std::uint32_t timerIntervalMs = 0;
};

struct OptionsOutcome {
    std::optional<AcceptedOptions> accepted; // set when the options apply
    UserMessage error;                       // the exact message otherwise, in its parts
};

// The frame rates that give a usable interval: 2000 would round the interval to 0 ms.
inline constexpr std::int32_t SlowestFrameRate = 1;
inline constexpr std::int32_t FastestFrameRate = 1999;

// sliderPosition and sliderMaximum come from the speed slider, frameRateText from the edit box as
// typed. The frame rate must give a usable interval: 1 to 1999 frames per second.
OptionsOutcome applyOptionsRule(std::int32_t sliderPosition, std::int32_t sliderMaximum,
                                std::string_view frameRateText, std::int32_t waveSpeed = 5);

// The model's share of accepted options: the speed. The timer's interval is the window's to set.
void applyAcceptedOptions(SimulationState& state, const AcceptedOptions& accepted);

} // namespace doppler
