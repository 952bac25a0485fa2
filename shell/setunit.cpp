// The options dialog: its layout comes from setunit.ui, its behaviour is wired here.
#include "setunit.h"

#include "appfont.h"
#include "conversions.h"
#include "ratiotext.h"
#include "ui_setunit.h"
#include "updown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

TOptionDialog::TOptionDialog(QWidget* parent)
    : QDialog(parent)
{
    Ui::TOptionDialog layout;
    layout.setupUi(this);
    SourceSpeedBar = layout.SourceSpeedBar;
    Label1 = layout.Label1;
    Label2 = layout.Label2;
    Label3 = layout.Label3;
    OKButton = layout.OKButton;
    CancelButton = layout.CancelButton;
    Edit1 = layout.Edit1;
    UpDown1 = layout.UpDown1;

    // A fixed frame with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(LayoutFont());
    Label2->setFont(LayoutFont(15));
    // Labels size to their text from their designed corner: a substitute face may run a few
    // pixels wider or taller than the designed one, and must not be clipped.
    Label1->adjustSize();
    Label3->adjustSize();

    UpDown1->SetRange(1, 20);
    UpDown1->SetPosition(16);
    UpDown1->SetAssociate(Edit1);

    connect(SourceSpeedBar, &QSlider::valueChanged, this, &TOptionDialog::SourceSpeedBarChange);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(OkResult); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(CancelResult); });

    // The first opening starts on the slider, as the first stop in the tab order.
    SourceSpeedBar->setFocus();
    // A parent would otherwise have Qt centre the dialog over it.
    move(522, 144);
}

void TOptionDialog::SourceSpeedBarChange()
{
    const double ratio = doppler::SpeedRatio(SourceSpeedBar->value(), SourceSpeedBar->maximum());
    Label2->setText(RatioText(ratio, QLocale()));
    Label2->adjustSize();
}

void TOptionDialog::reject()
{
    done(CancelResult);
}

void TOptionDialog::showEvent(QShowEvent* event)
{
    SourceSpeedBarChange();
    QDialog::showEvent(event);
}

void TOptionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SourceSpeedBarChange();
    QDialog::changeEvent(event);
}
