// Keeping a window whole on the screen it opens on: designed positions assume a screen of at
// least 815 × 330 logical pixels, which a projector at 800 × 600 or a laptop at twice the scale
// does not have.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a window whose frame is `frame` stands within `available`: where it is when it fits,
// otherwise moved just enough to fit; one larger than the area keeps its top-left corner on it.
QPoint fittedTopLeft(const QRect& frame, const QRect& available);

// Moves the window just enough to lie whole within the available area of the screen it is on
// (its parent's, when its centre lies off every screen).
void keepOnScreen(QWidget& window);
