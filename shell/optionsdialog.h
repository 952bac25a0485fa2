// The options dialog: the source's speed on a slider and the display rate in an edit box.
#pragma once

#include <QDialog>

#include <span>

namespace doppler {
struct ControlValue;
}

// Modal; it reports what the user does to its controls and shows the values it is told, which
// the animation keeps between openings, cancelled ones included. OK accepts; Cancel, Esc and the
// title bar's close button reject.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Each value on the control it is told for.
    void showValues(std::span<const doppler::ControlValue> values);

signals:
    void sliderMoved(int position);
    void frameRateTyped(const QString& text);
    void frameRateStepped(int delta);

protected:
    void showEvent(QShowEvent* event) override;
};
