// The options dialog: its layout comes from optionsdialog.ui, its values from the model.
#include "optionsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "appfont.h"
#include "optionsmodel.h"
#include "optionsrule.h"
#include "ratiotext.h"
#include "screenfit.h"
#include "ui_optionsdialog.h"
#include "updown.h"

namespace {

void describe(QWidget* widget, const QString& name, const QString& description)
{
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// Every number in it with the locale's separator, as the ratio beside the slider shows it.
QString sliderDescription(const doppler::OptionsModel& model)
{
    const std::string separator = decimalSeparator();
    return QStringLiteral("いまは音速の%1倍。左右の矢印キーで%2ずつ、0から2まで")
        .arg(QString::fromStdString(model.ratioText(separator)),
             QString::fromStdString(doppler::OptionsModel::ratioTextFor(1, separator)));
}

} // namespace

OptionsDialog::OptionsDialog(doppler::OptionsModel& model, QWidget* parent)
    : QDialog(parent)
    , values(model)
{
    Ui::OptionsDialog layout;
    layout.setupUi(this);
    speedSlider = layout.speedSlider;
    ratioLabel = layout.ratioLabel;
    frameRateEdit = layout.frameRateEdit;

    // A fixed frame with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(layoutFont());
    ratioLabel->setFont(layoutFont(15));
    // Labels size to their text from their designed corner: a substitute face may run a few
    // pixels wider or taller than the designed one, and must not be clipped.
    layout.speedLabel->adjustSize();
    layout.frameRateLabel->adjustSize();

    speedSlider->setRange(doppler::OptionsModel::SliderMinimum, doppler::OptionsModel::SliderMaximum);
    // The up-down steps with the model's own rule, so that its position is kept with the rest.
    layout.frameRateUpDown->useRule(values.frameRateStepper());
    layout.frameRateUpDown->setAssociate(frameRateEdit);
    showModel();

    connect(speedSlider, &QSlider::valueChanged, this, [this](int position) {
        values.setSliderPosition(position);
        showSpeedRatio();
    });
    connect(frameRateEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { values.setFrameRateText(text.toStdString()); });
    connect(layout.okButton, &QPushButton::clicked, this, [this] { done(OkResult); });
    connect(layout.cancelButton, &QPushButton::clicked, this, [this] { done(CancelResult); });

    setAccessibleDescription(QStringLiteral("音源の速さと表示の速さを設定します"));
    describe(speedSlider, QStringLiteral("音源の速さ（音速=1）"), sliderDescription(values));
    describe(ratioLabel, QString(), QStringLiteral("スライダーの位置が表す音源の速さ"));
    // What may be typed is wider than what the arrows step through.
    const doppler::UpDownRule& stepper = values.frameRateStepper();
    describe(frameRateEdit, QStringLiteral("表示の速さ(コマ/秒)"),
             QStringLiteral("1秒あたりのコマ数。%1から%2までの整数を入力します。上下の矢印キーでは1ずつ、%3から%4まで")
                 .arg(doppler::SlowestFrameRate)
                 .arg(doppler::FastestFrameRate)
                 .arg(stepper.minimum())
                 .arg(stepper.maximum()));
    describe(layout.frameRateUpDown, QStringLiteral("表示の速さの増減"),
             QStringLiteral("表示の速さを1ずつ増やしたり減らしたりします"));
    describe(layout.frameRateUpDown->upButton(), QStringLiteral("増やす"), QStringLiteral("表示の速さを1増やします"));
    describe(layout.frameRateUpDown->downButton(), QStringLiteral("減らす"), QStringLiteral("表示の速さを1減らします"));
    describe(layout.okButton, QString(), QStringLiteral("設定を適用して閉じます"));
    describe(layout.cancelButton, QString(), QStringLiteral("設定を適用せずに閉じます"));

    // The first opening starts on the slider, as the first stop in the tab order.
    speedSlider->setFocus();
    // A parent would otherwise have Qt centre the dialog over it.
    move(522, 144);
}

void OptionsDialog::showModel()
{
    speedSlider->setValue(values.sliderPosition());
    if (frameRateEdit->text().toStdString() != values.frameRateText())
        frameRateEdit->setText(QString::fromStdString(values.frameRateText()));
    showSpeedRatio();
}

void OptionsDialog::showSpeedRatio()
{
    ratioLabel->setText(QString::fromStdString(values.ratioText(decimalSeparator())));
    ratioLabel->adjustSize();
    speedSlider->setAccessibleDescription(sliderDescription(values));
}

void OptionsDialog::reject()
{
    done(CancelResult);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    showModel();
    // Where it was designed, or left by the user, unless that is partly off the screen.
    keepOnScreen(*this);
    QDialog::showEvent(event);
}

void OptionsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showSpeedRatio();
    QDialog::changeEvent(event);
}
