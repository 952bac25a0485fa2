// A spin button for assistive technology: its value is the number a step starts from, setting it
// moves the control there, and the actions step it by one, as the arrows do.
#include "updownaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "updown.h"

namespace {

// Presents an UpDown to assistive technology as a spin button. Reads go straight to the control's
// value and range, while changes go through step() and stepTo(), so they are reported by the same
// signal as an arrow press and not written into the value here. upDownFactory() makes one of these
// for an UpDown once installUpDownAccessible() has registered it.
class UpDownAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* upDown)
        : QAccessibleWidget(upDown, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the value interface is a second base
        // class, at another address than the object's first one.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return upDown()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Something that is not a number is ignored. A number outside the range is clamped by
        // stepTo(): with range 1 to 20 and value 16, asking for 50 emits a step of 4.
        bool isNumber = false;
        const int position = value.toInt(&isNumber);
        if (isNumber)
            upDown()->stepTo(position);
    }
    QVariant maximumValue() const override { return upDown()->maximum(); }
    QVariant minimumValue() const override { return upDown()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        // step() emits whether or not the control is enabled, so the check is made here.
        if (!upDown()->isEnabled())
            return;
        if (actionName == increaseAction())
            upDown()->step(1);
        else if (actionName == decreaseAction())
            upDown()->step(-1);
        else
            QAccessibleWidget::doAction(actionName);
    }
    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        // The Up and Down keys step the control and its edit.
        if (actionName == increaseAction())
            return {QStringLiteral("Up")};
        if (actionName == decreaseAction())
            return {QStringLiteral("Down")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    UpDown* upDown() const { return static_cast<UpDown*>(widget()); }
};

QAccessibleInterface* upDownFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("UpDown") && object != nullptr && object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

} // namespace

void installUpDownAccessible()
{
    // The initialiser of a local static runs once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(upDownFactory);
        return true;
    }();
    (void)installed;
}
