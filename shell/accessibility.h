// What assistive technology hears of the scene: its name, and a description of the frame shown,
// worked out when it is asked for. The controls are named and described where each is built.
#pragma once

#include <QString>

namespace doppler {
struct SimulationState;
}

// Installs the scene's accessible interface; call before the main window is built.
void installAccessibleScene();

// One or two sentences on the frame shown: the clock, the speeds, the fronts and what they form.
QString describeScene(const doppler::SimulationState& state, int clientWidth);
