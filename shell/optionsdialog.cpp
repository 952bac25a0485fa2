// The options dialog: its controls, texts and places from the window's definition, its values
// from the animation.
#include "optionsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "animation.h"
#include "appfont.h"
#include "definedcontrol.h"
#include "screenfit.h"
#include "updown.h"
#include "windowdefinition.h"

namespace {

namespace ui = doppler::ui;

// Named, described and placed as defined.
template <typename Widget>
Widget* place(Widget* widget, const ui::Control& control)
{
    describe(widget, control);
    widget->setGeometry(control.box.left, control.box.top, control.box.width, control.box.height);
    return widget;
}

// Labels size to their text from their designed corner: a substitute face may run a few pixels
// wider or taller than the designed one, and must not be clipped.
QLabel* label(const ui::Control& control, QWidget* parent)
{
    auto* label = place(new QLabel(definedText(control.caption), parent), control);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* pushButton(const ui::Control& control, QWidget* parent)
{
    return place(new QPushButton(definedText(control.caption), parent), control);
}

} // namespace

OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    describe(this, ui::OptionsDialog);
    setWindowTitle(definedText(ui::OptionsDialog.caption));
    // A fixed frame with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::OptionsDialog.box.width, ui::OptionsDialog.box.height);
    setSizeGripEnabled(false);
    setFont(layoutFont());

    QLabel* frameRateLabel = label(ui::FrameRateLabel, this);
    auto* frameRateEdit = place(new QLineEdit(this), ui::frameRateEditControl());
    auto* upDown = place(new UpDown(doppler::OptionsModel::SteppedFrameRateMinimum, doppler::OptionsModel::SteppedFrameRateMaximum,
                              frameRateEdit, this),
                   ui::FrameRateUpDown);
    QLabel* speedLabel = label(ui::SpeedLabel, this);
    auto* speedSlider = place(new QSlider(Qt::Horizontal, this), ui::SpeedSlider);
    speedSlider->setRange(doppler::OptionsModel::SliderMinimum, doppler::OptionsModel::SliderMaximum);
    speedSlider->setSingleStep(1);
    speedSlider->setPageStep(ui::SliderPageStep);
    speedSlider->setTickPosition(QSlider::TicksBothSides);
    speedSlider->setTickInterval(ui::SliderTickInterval);
    QLabel* ratioLabel = label(ui::RatioLabel, this);
    ratioLabel->setFont(layoutFont(ui::RatioFontPixels));
    QPushButton* okButton = pushButton(ui::OkButton, this);
    okButton->setDefault(true);
    QPushButton* cancelButton = pushButton(ui::CancelButton, this);
    frameRateLabel->adjustSize();
    speedLabel->adjustSize();

    const auto widgetFor = [this](const ui::Control* control) {
        return findChild<QWidget*>(QLatin1String(control->objectName));
    };
    for (std::size_t i = 0; i + 1 < ui::DialogTabOrder.size(); ++i)
        setTabOrder(widgetFor(ui::DialogTabOrder[i]), widgetFor(ui::DialogTabOrder[i + 1]));

    connect(speedSlider, &QSlider::valueChanged, this, &OptionsDialog::sliderMoved);
    connect(frameRateEdit, &QLineEdit::textChanged, this, &OptionsDialog::frameRateTyped);
    connect(upDown, &UpDown::stepped, this, &OptionsDialog::frameRateStepped);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The first opening starts on the slider, as the first stop in the tab order.
    speedSlider->setFocus();
    // A parent would otherwise have Qt centre the dialog over it.
    move(ui::OptionsDialog.box.left, ui::OptionsDialog.box.top);
}

void OptionsDialog::showValues(std::span<const doppler::ControlValue> values)
{
    for (const doppler::ControlValue& value : values) {
        auto* widget = findChild<QWidget*>(QLatin1String(value.control->objectName));
        if (widget == nullptr)
            continue;
        // What it is told to show is no change of the user's to report back.
        const QSignalBlocker quiet(widget);
        if (value.description)
            widget->setAccessibleDescription(QString::fromStdString(*value.description));
        const QString text = QString::fromStdString(value.text);
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setValue(value.position);
        } else if (auto* upDown = qobject_cast<UpDown*>(widget)) {
            upDown->setValue(value.position);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Set only when it differs, so that typing keeps its cursor and selection.
            if (edit->text() != text)
                edit->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(text);
            label->adjustSize();
        }
    }
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // Where it was designed, or left by the user, unless that is partly off the screen.
    keepOnScreen(*this);
    QDialog::showEvent(event);
}
