// The user's decimal separator, the one piece of the ratio text that is the locale's: the
// animation formats the number itself, exact and locale-free.
#pragma once

#include <QLocale>

#include <string>

std::string decimalSeparator(const QLocale& locale = QLocale());
