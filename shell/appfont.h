// The font of the windows' layouts: a Japanese proportional gothic, 12 pixels high.
#pragma once

#include <QFont>

#include "windowdefinition.h"

// The layout's face first, then metric-compatible substitutes that Debian ships.
QFont layoutFont(int pixelSize = doppler::ui::FontPixels);
