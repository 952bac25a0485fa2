// The layout font, with substitutes so that Japanese text never falls back to boxes.
#include "appfont.h"

#include <QStringList>

#include "definedcontrol.h"

QFont layoutFont(int pixelSize)
{
    QStringList families;
    for (const std::string_view family : doppler::ui::FontFamilies)
        families << definedText(family);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}
