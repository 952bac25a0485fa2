// Formatting is the simulation's own, exact and locale-free; only the separator is the user's.
#include "ratiotext.h"

#include "conversions.h"

QString ratioText(double ratio, const QLocale& locale)
{
    const QByteArray separator = locale.decimalPoint().toUtf8();
    return QString::fromStdString(doppler::formatNumber(ratio, std::string_view(separator.constData(), static_cast<std::size_t>(separator.size()))));
}
