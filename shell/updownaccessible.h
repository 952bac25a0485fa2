// The up-down control as screen readers know such a control: a spin button with a value and
// increase and decrease actions.
#pragma once

// Installs the accessible interface for every UpDown; installing it again does nothing.
void installUpDownAccessible();
