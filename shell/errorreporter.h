// How the main window tells the user that a setting was rejected: a stop box by default, or
// anything else that takes the message (tests record it).
#pragma once

#include <QString>

#include <functional>

class QWidget;

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // Shows the message exactly as given, never as markup, and calls closed once the user has
    // seen it. Returns at once: nothing waits on the user.
    virtual void showError(const QString& message, std::function<void()> closed) = 0;
};

// A critical message box over the given window, modal to it.
class MessageBoxErrorReporter final : public ErrorReporter {
public:
    explicit MessageBoxErrorReporter(QWidget* window) : parent(window) {}
    void showError(const QString& message, std::function<void()> closed) override;

private:
    QWidget* parent;
};
