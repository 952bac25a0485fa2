// Shared by the program's entry point and the measurements' floor window, so that the floor pays
// for the same fonts and translations as the program.
#include "applicationsetup.h"

#include <QApplication>

#include "accessibility.h"
#include "appfont.h"
#include "qttranslation.h"

void prepareApplication(QApplication& application)
{
    // Menus and message boxes too, so that every Japanese text gets Japanese glyph forms.
    QApplication::setFont(layoutFont());
    // Before any window is built, so that everything Qt writes in them comes out in Japanese.
    if (!installQtTranslation(application))
        qWarning("Qt's Japanese translation (qtbase_ja) is missing: Qt's own texts stay in English");
    installAccessibleScene();
}
