// Placeholder for the up-down control bound to the dialog's edit box.
#pragma once

#include <QWidget>

class TUpDown : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
