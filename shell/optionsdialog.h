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
// they are kept between openings, cancelled ones included. OK accepts; Cancel, Esc and the title
// bar's close button reject.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(doppler::OptionsModel& model, QWidget* parent = nullptr);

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
