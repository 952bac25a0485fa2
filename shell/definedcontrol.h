// A control as the window's definition describes it: its texts as Qt strings, and a widget given
// its defined object name, accessible name and description.
#pragma once

#include <QString>

#include <string_view>

#include "windowdefinition.h"

class QWidget;

// One of the definition's texts (UTF-8) as Qt holds it.
QString definedText(std::string_view utf8);

// The defined object name, name and description; a name equal to what the widget shows is left to
// Qt, which reads it from the widget.
void describe(QWidget* widget, const doppler::ui::Control& control);
