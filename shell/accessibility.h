// What assistive technology hears: Japanese names and descriptions for the controls of both
// windows, and a description of the scene worked out when it is asked for.
#pragma once

#include <QString>

class MainWindow;
class OptionsDialog;
namespace doppler {
struct SimulationState;
}

// Installs the scene's accessible interface; call before the main window is built.
void installAccessibleScene();

// Names and describes the controls that their visible text or tooltip does not explain.
void describeControls(MainWindow& form, OptionsDialog& dialog);

// One or two sentences on the frame shown: the clock, the speeds, the fronts and what they form.
QString describeScene(const doppler::SimulationState& state, int clientWidth);
