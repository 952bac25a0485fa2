// What a screen reader hears of the scene, in words every view shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulationstate.h"

namespace doppler {

// One or two sentences on the frame shown: the clock, the speeds, the fronts and what they form,
// and whether the source has left a client area of that width. The ratio with the given separator.
std::string describeScene(const SimulationState& state, std::int32_t clientWidth, std::string_view decimalSeparator);

} // namespace doppler
