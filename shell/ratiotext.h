// The speed ratio as the user reads it: up to 15 significant digits, the locale's decimal separator.
#pragma once

#include <QLocale>
#include <QString>

#include <string>

// The user's decimal separator, as the animation takes it.
std::string decimalSeparator(const QLocale& locale = QLocale());

QString ratioText(double ratio, const QLocale& locale = QLocale());
