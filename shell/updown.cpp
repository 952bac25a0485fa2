// The up-down control: Qt tool buttons for the arrows, our own reading of the bound edit.
#include "updown.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "updownaccessible.h"
#include "definedcontrol.h"

namespace {

// The arrows cover the whole control, so its focus rectangle is drawn by a child above them.
class FocusRectangle : public QWidget {
public:
    explicit FocusRectangle(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Only Tab reaches the control, so its focus is always a keyboard focus.
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        option.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

QToolButton* arrowButton(Qt::ArrowType arrow, const doppler::ui::Control& control, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    describe(button, control);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(doppler::ui::ArrowRepeatDelayMs);
    button->setAutoRepeatInterval(doppler::ui::ArrowRepeatIntervalMs);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(int minimum, int maximum, QLineEdit* boundEdit, QWidget* parent)
    : QWidget(parent)
    , edit(boundEdit)
    , lowest(minimum)
    , highest(maximum)
    , current(minimum)
{
    installUpDownAccessible();
    // Tab stops here; a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    upArrow = arrowButton(Qt::UpArrow, doppler::ui::UpArrow, this);
    downArrow = arrowButton(Qt::DownArrow, doppler::ui::DownArrow, this);
    // A step happens on the press, then repeats while the button is held.
    connect(upArrow, &QToolButton::pressed, this, [this] { step(1); });
    connect(downArrow, &QToolButton::pressed, this, [this] { step(-1); });
    // The wheel over an arrow is not the arrow's: it goes on to this control and steps there.
    focusFrame = new FocusRectangle(this);
    focusFrame->hide();

    edit->installEventFilter(this);
}

void UpDown::setValue(int value)
{
    if (value == current)
        return;
    current = value;
    // A step or typing changed the value a screen reader reads.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, current);
        QAccessible::updateAccessibility(&event);
    }
}

void UpDown::step(int delta)
{
    emit stepped(delta);
}

void UpDown::stepTo(int position)
{
    emit stepped(std::clamp(position, lowest, highest) - current);
}

bool UpDown::stepForKey(const QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Up) {
        step(1);
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        step(-1);
        return true;
    }
    return false;
}

void UpDown::stepForWheel(const QWheelEvent* event)
{
    // One step per notch (120 eighths of a degree); finer wheels add up to a notch.
    wheelRemainder += event->angleDelta().y();
    const int notches = wheelRemainder / 120;
    wheelRemainder -= notches * 120;
    if (notches != 0)
        step(notches);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The edit's Up and Down keys and its wheel step too.
    if (watched == edit && isEnabled()) {
        if (event->type() == QEvent::KeyPress && stepForKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::Wheel) {
            stepForWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (!stepForKey(event))
        QWidget::keyPressEvent(event);
}

void UpDown::wheelEvent(QWheelEvent* event)
{
    stepForWheel(event);
}

void UpDown::focusInEvent(QFocusEvent* event)
{
    focusFrame->raise();
    focusFrame->show();
    QWidget::focusInEvent(event);
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    focusFrame->hide();
    QWidget::focusOutEvent(event);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    // The arrows split the height, the up arrow taking the odd pixel.
    const int upHeight = height() - height() / 2;
    upArrow->setGeometry(0, 0, width(), upHeight);
    downArrow->setGeometry(0, upHeight, width(), height() - upHeight);
    focusFrame->setGeometry(rect());
    QWidget::resizeEvent(event);
}
