// The up-down control: Qt tool buttons for the arrows, our own reading of the bound edit.
#include "updown.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>


#include "updownaccessible.h"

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

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
{
    installUpDownAccessible();
    // Tab stops here; a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    upArrow = arrowButton(Qt::UpArrow, QStringLiteral("UpArrow"), this);
    downArrow = arrowButton(Qt::DownArrow, QStringLiteral("DownArrow"), this);
    // A step happens on the press, then repeats while the button is held.
    connect(upArrow, &QToolButton::pressed, this, [this] { step(1); });
    connect(downArrow, &QToolButton::pressed, this, [this] { step(-1); });
    // The wheel over an arrow is not the arrow's: it goes on to this control and steps there.
    focusFrame = new FocusRectangle(this);
    focusFrame->hide();
}

void UpDown::setAssociate(QLineEdit* edit)
{
    if (buddy) {
        buddy->removeEventFilter(this);
        disconnect(buddy, nullptr, this, nullptr);
    }
    buddy = edit;
    if (buddy) {
        buddy->installEventFilter(this);
        // Whatever changes the edit, a step or typing, changes the value a screen reader reads.
        connect(buddy, &QLineEdit::textChanged, this, &UpDown::announceValue);
        writeBuddy();
    }
}

void UpDown::useRule(doppler::UpDownRule& shared)
{
    rule = &shared;
    writeBuddy();
}

void UpDown::setRange(int minimum, int maximum)
{
    rule->setRange(minimum, maximum);
    writeBuddy();
}

void UpDown::setPosition(int position)
{
    rule->setPosition(position);
    writeBuddy();
}

int UpDown::readPosition() const
{
    return buddy ? rule->readPosition(buddy->text().toStdString()) : rule->position();
}

void UpDown::step(int delta)
{
    // Even at an end the number is written back, so the edit always shows what a step chose.
    const std::string text = rule->step(buddy ? buddy->text().toStdString() : std::string(), delta);
    if (buddy)
        buddy->setText(QString::fromStdString(text));
}

void UpDown::writeBuddy()
{
    if (buddy)
        buddy->setText(QString::fromStdString(rule->positionText()));
}

void UpDown::announceValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, readPosition());
    QAccessible::updateAccessibility(&event);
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
    if (watched == buddy && isEnabled()) {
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
