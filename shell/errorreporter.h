// How the main window tells the user that a setting was rejected: a stop box by default, or
// anything else that takes the message (tests record it).
#pragma once

#include <QString>

class QWidget;

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // Shows the message exactly as given, never as markup.
    virtual void showError(const QString& message) = 0;
};

// A modal critical message box over the given window.
class MessageBoxErrorReporter final : public ErrorReporter {
public:
    explicit MessageBoxErrorReporter(QWidget* window) : parent(window) {}
    void showError(const QString& message) override;

private:
    QWidget* parent;
};
