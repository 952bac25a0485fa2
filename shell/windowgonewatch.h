// Ends the program when the window system destroys the main window behind Qt's back: on X any
// client may destroy any window, and Qt would go on running with no window at all.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

class WindowGoneWatch final : public QAbstractNativeEventFilter {
public:
    explicit WindowGoneWatch(QWidget* window) : watched(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> watched;
};
