// The speed ratio as the user reads it: up to 15 significant digits, the locale's decimal separator.
#pragma once

#include <QLocale>
#include <QString>

QString ratioText(double ratio, const QLocale& locale = QLocale());
