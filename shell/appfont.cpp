// The layout font, with substitutes so that Japanese text never falls back to boxes.
#include "appfont.h"

#include <QStringList>

#include "windowdefinition.h"

QFont layoutFont(int pixelSize)
{
    QStringList families;
    for (const std::string_view family : doppler::ui::FontFamilies)
        families << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}
