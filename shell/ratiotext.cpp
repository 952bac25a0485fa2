// Formatting is the simulation's own, exact and locale-free; only the separator is the user's.
#include "ratiotext.h"

#include "conversions.h"

std::string decimalSeparator(const QLocale& locale)
{
    return locale.decimalPoint().toStdString();
}

QString ratioText(double ratio, const QLocale& locale)
{
    return QString::fromStdString(doppler::formatNumber(ratio, decimalSeparator(locale)));
}
