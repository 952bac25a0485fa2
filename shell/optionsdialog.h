// The options dialog: the source's speed on a slider and the display rate in an edit box.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class UpDown;

// Modal; it only holds the values, which the main window reads after OK. exec() gives 1 for OK
// and 2 for Cancel, Esc or the title bar's close button. Values are kept between openings.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // What exec() gives.
    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 2;

    // The controls, named as in the layout.
    QSlider* speedSlider = nullptr;
    QLabel* speedLabel = nullptr;
    QLabel* ratioLabel = nullptr;
    QLabel* frameRateLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLineEdit* frameRateEdit = nullptr;
    UpDown* frameRateUpDown = nullptr;

public slots:
    // Shows the speed ratio the slider's position stands for.
    void showSpeedRatio();
    // Qt's own reject() gives 0; this dialog's cancel result is 2.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};
