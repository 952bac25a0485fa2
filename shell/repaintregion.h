// The part of the scene to repaint for a frame's changed rectangles.
#pragma once

#include <QRegion>

#include <span>

#include "drawingsurface.h"

// The changed rectangles (device pixels) in logical pixels at that scale, a device pixel that
// straddles two logical ones taking both; joined into one rectangle where that is cheaper to show.
QRegion repaintRegion(std::span<const doppler::Rect> changed, qreal devicePixelRatio);
