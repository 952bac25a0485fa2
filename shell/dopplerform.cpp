// Placeholder main window.
#include "dopplerform.h"

TDopplerForm::TDopplerForm(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Doppler Effect"));
}
