// The options dialog (placeholder until the real layout lands).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TUpDown;

class TOptionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOptionDialog(QWidget* parent = nullptr);

    QSlider* SourceSpeedBar = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLineEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
};

// The one instance, created at start-up after the main window.
extern TOptionDialog* OptionDialog;
