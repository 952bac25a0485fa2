// The stop box for a rejected setting.
#include "errorreporter.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxErrorReporter::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok, parent);
    // The message quotes what the user typed, so "<b>" must show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
