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
#include <optional>

#include "updownaccessible.h"

namespace {

// Plain decimal digits only, no sign, spaces or thousands separators, read by hand so that the
// C locale plays no part. Anything else, or a number outside the range, reads as nothing.
std::optional<int> DecimalInRange(QStringView text, int minimum, int maximum)
{
    if (text.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > maximum)
            return std::nullopt;
    }
    if (value < minimum)
        return std::nullopt;
    return static_cast<int>(value);
}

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

QToolButton* ArrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
{
    InstallUpDownAccessible();
    // Tab stops here; a click on an arrow leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    UpArrow = ArrowButton(Qt::UpArrow, QStringLiteral("UpArrow"), this);
    DownArrow = ArrowButton(Qt::DownArrow, QStringLiteral("DownArrow"), this);
    // A step happens on the press, then repeats while the button is held.
    connect(UpArrow, &QToolButton::pressed, this, [this] { Step(1); });
    connect(DownArrow, &QToolButton::pressed, this, [this] { Step(-1); });
    // The wheel steps over the arrows as well as over the edit.
    UpArrow->installEventFilter(this);
    DownArrow->installEventFilter(this);
    FocusFrame = new FocusRectangle(this);
    FocusFrame->hide();
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    if (Buddy) {
        Buddy->removeEventFilter(this);
        disconnect(Buddy, nullptr, this, nullptr);
    }
    Buddy = edit;
    if (Buddy) {
        Buddy->installEventFilter(this);
        // Whatever changes the edit, a step or typing, changes the value a screen reader reads.
        connect(Buddy, &QLineEdit::textChanged, this, &TUpDown::AnnounceValue);
        WriteBuddy();
    }
}

void TUpDown::SetRange(int minimum, int maximum)
{
    MinPosition = minimum;
    MaxPosition = std::max(minimum, maximum);
    SetPosition(CurrentPosition);
}

void TUpDown::SetPosition(int position)
{
    CurrentPosition = std::clamp(position, MinPosition, MaxPosition);
    WriteBuddy();
}

int TUpDown::ReadPosition() const
{
    if (Buddy) {
        if (const auto typed = DecimalInRange(Buddy->text(), MinPosition, MaxPosition))
            return *typed;
    }
    return CurrentPosition;
}

void TUpDown::Step(int delta)
{
    CurrentPosition = ReadPosition();
    const long long target = static_cast<long long>(CurrentPosition) + delta;
    const int next = static_cast<int>(std::clamp<long long>(target, MinPosition, MaxPosition));
    // Even at an end the number is written back, so the edit always shows what a step chose.
    SetPosition(next);
}

void TUpDown::WriteBuddy()
{
    if (Buddy)
        Buddy->setText(QString::number(CurrentPosition));
}

void TUpDown::AnnounceValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, ReadPosition());
    QAccessible::updateAccessibility(&event);
}

bool TUpDown::StepForKey(const QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Up) {
        Step(1);
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        Step(-1);
        return true;
    }
    return false;
}

void TUpDown::StepForWheel(const QWheelEvent* event)
{
    // One step per notch (120 eighths of a degree); finer wheels add up to a notch.
    WheelRemainder += event->angleDelta().y();
    const int notches = WheelRemainder / 120;
    WheelRemainder -= notches * 120;
    if (notches != 0)
        Step(notches);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == Buddy || watched == UpArrow || watched == DownArrow;
    if (ours && isEnabled()) {
        if (watched == Buddy && event->type() == QEvent::KeyPress
            && StepForKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::Wheel) {
            StepForWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    if (!StepForKey(event))
        QWidget::keyPressEvent(event);
}

void TUpDown::wheelEvent(QWheelEvent* event)
{
    StepForWheel(event);
}

void TUpDown::focusInEvent(QFocusEvent* event)
{
    FocusFrame->raise();
    FocusFrame->show();
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event)
{
    FocusFrame->hide();
    QWidget::focusOutEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    // The arrows split the height, the up arrow taking the odd pixel.
    const int upHeight = height() - height() / 2;
    UpArrow->setGeometry(0, 0, width(), upHeight);
    DownArrow->setGeometry(0, upHeight, width(), height() - upHeight);
    FocusFrame->setGeometry(rect());
    QWidget::resizeEvent(event);
}
