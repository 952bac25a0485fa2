// The stop box for a rejected setting.
#include "errorreporter.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxErrorReporter::showError(const QString& message, std::function<void()> closed)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The message quotes what the user typed, so "<b>" must show as typed.
    box->setTextFormat(Qt::PlainText);
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)] { closed(); });
    box->open();
}
