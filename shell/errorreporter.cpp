// The stop box for a rejected setting.
#include "errorreporter.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxErrorReporter::showError(const QString& message, std::function<void()> closed)
{
    // The box lays its text out as a paragraph whose direction the first strong letter decides, and
    // it looks for that letter inside the quote too: a Hebrew text typed there turned the whole
    // message around. A left-to-right mark first keeps the paragraph, and so the Japanese, left to right.
    const QString shown = QChar(u'\u200E') + message;
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), shown, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The message quotes what the user typed, so "<b>" must show as typed.
    box->setTextFormat(Qt::PlainText);
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)] { closed(); });
    box->open();
}
