// Clamping to the screen's available area, which leaves out panels and docks.
#include "screenfit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint fittedTopLeft(const QRect& frame, const QRect& available)
{
    const int x = std::max(std::min(frame.left(), available.right() + 1 - frame.width()), available.left());
    const int y = std::max(std::min(frame.top(), available.bottom() + 1 - frame.height()), available.top());
    return QPoint(x, y);
}

namespace {

void fitFrame(QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QRect frame = window.geometry().marginsAdded(handle != nullptr ? handle->frameMargins() : QMargins());
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = window.parentWidget() != nullptr ? window.parentWidget()->screen() : window.screen();
    if (screen == nullptr)
        return;
    const QPoint fitted = fittedTopLeft(frame, screen->availableGeometry());
    if (fitted != frame.topLeft())
        window.move(window.pos() + (fitted - frame.topLeft()));
}

} // namespace

void keepOnScreen(QWidget& window)
{
    fitFrame(window);
    // The window system tells the frame's size only once the window is on the screen: fit it
    // again then, by the few pixels of the frame at most.
    QTimer::singleShot(0, &window, [guarded = QPointer<QWidget>(&window)] {
        QWidget* shown = guarded.data();
        if (shown != nullptr && shown->isVisible())
            fitFrame(*shown);
    });
}
