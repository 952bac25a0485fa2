// Naming and describing widgets as the window's definition says.
#include "definedcontrol.h"

#include <QWidget>

QString definedText(std::string_view utf8)
{
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void describe(QWidget* widget, const doppler::ui::Control& control)
{
    widget->setObjectName(QLatin1String(control.objectName));
    if (!control.name.empty())
        widget->setAccessibleName(definedText(control.name));
    // Set even when empty, unlike the name, so an earlier description is cleared.
    widget->setAccessibleDescription(definedText(control.description));
}
