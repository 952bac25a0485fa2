// The layout font, with substitutes so that Japanese text never falls back to boxes.
#include "appfont.h"

#include <QStringList>

QFont layoutFont(int pixelSize)
{
    QFont font;
    font.setFamilies(QStringList{
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"),
    });
    font.setPixelSize(pixelSize);
    return font;
}
