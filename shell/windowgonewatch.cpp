// Only X sends this: on other window systems a client's windows are its own.
#include "windowgonewatch.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const QWidget* window = watched.data();
    if (eventType != "xcb_generic_event_t" || window == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    const WId id = window->internalWinId();
    if (id != 0 && destroyed->window == id)
        QCoreApplication::exit(0); // as if the window had been closed
    return false;
}
