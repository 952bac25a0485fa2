// Only the separator comes from the user's locale.
#include "ratiotext.h"

std::string decimalSeparator(const QLocale& locale)
{
    return locale.decimalPoint().toStdString();
}
