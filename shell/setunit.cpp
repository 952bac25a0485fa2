// Placeholder: the controls the main window reads, without their layout.
#include "setunit.h"

#include <QLineEdit>
#include <QSlider>

TOptionDialog* OptionDialog = nullptr;

TOptionDialog::TOptionDialog(QWidget* parent)
    : QDialog(parent)
{
    SourceSpeedBar = new QSlider(Qt::Horizontal, this);
    SourceSpeedBar->setObjectName(QStringLiteral("SourceSpeedBar"));
    SourceSpeedBar->setRange(0, 20);
    SourceSpeedBar->setValue(5);
    Edit1 = new QLineEdit(QStringLiteral("16"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
}
