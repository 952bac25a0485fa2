// The options dialog: the source's speed on a slider and the display rate in an edit box.
#pragma once

#include <QDialog>

namespace doppler {
class OptionsModel;
}
class QLabel;
class QLineEdit;
class QSlider;

// Modal; it shows the values the model holds and writes the user's changes back into it, so that
// they are kept between openings, cancelled ones included. exec() gives 1 for OK and 2 for
// Cancel, Esc or the title bar's close button.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(doppler::OptionsModel& model, QWidget* parent = nullptr);

    // What exec() gives.
    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 2;

    // Qt's own reject() gives 0; this dialog's cancel result is 2.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showModel();
    void showSpeedRatio();

    doppler::OptionsModel& values;
    QSlider* speedSlider = nullptr;
    QLabel* ratioLabel = nullptr;
    QLineEdit* frameRateEdit = nullptr;
};
