// The options dialog: its layout comes from optionsdialog.ui, its behaviour is wired here.
#include "optionsdialog.h"

#include "appfont.h"
#include "conversions.h"
#include "ratiotext.h"
#include "ui_optionsdialog.h"
#include "updown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    Ui::OptionsDialog layout;
    layout.setupUi(this);
    speedSlider = layout.speedSlider;
    speedLabel = layout.speedLabel;
    ratioLabel = layout.ratioLabel;
    frameRateLabel = layout.frameRateLabel;
    okButton = layout.okButton;
    cancelButton = layout.cancelButton;
    frameRateEdit = layout.frameRateEdit;
    frameRateUpDown = layout.frameRateUpDown;

    // A fixed frame with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(layoutFont());
    ratioLabel->setFont(layoutFont(15));
    // Labels size to their text from their designed corner: a substitute face may run a few
    // pixels wider or taller than the designed one, and must not be clipped.
    speedLabel->adjustSize();
    frameRateLabel->adjustSize();

    frameRateUpDown->setRange(1, 20);
    frameRateUpDown->setPosition(16);
    frameRateUpDown->setAssociate(frameRateEdit);

    connect(speedSlider, &QSlider::valueChanged, this, &OptionsDialog::showSpeedRatio);
    connect(okButton, &QPushButton::clicked, this, [this] { done(OkResult); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { done(CancelResult); });

    // The first opening starts on the slider, as the first stop in the tab order.
    speedSlider->setFocus();
    // A parent would otherwise have Qt centre the dialog over it.
    move(522, 144);
}

void OptionsDialog::showSpeedRatio()
{
    const double ratio = doppler::speedRatioFor(speedSlider->value(), speedSlider->maximum());
    ratioLabel->setText(ratioText(ratio, QLocale()));
    ratioLabel->adjustSize();
}

void OptionsDialog::reject()
{
    done(CancelResult);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    showSpeedRatio();
    QDialog::showEvent(event);
}

void OptionsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showSpeedRatio();
    QDialog::changeEvent(event);
}
