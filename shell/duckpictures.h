// The duck's two poses: bitmap files among the program's resources, read by the simulation.
#pragma once

#include "picture.h"

// The pose the duck takes on odd frames (1) or even frames (2); an empty picture when the
// resource cannot be read.
doppler::Picture loadDuckPose(int pose);
