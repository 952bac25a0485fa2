// Qt's own texts (context menus, the buttons Qt supplies) in Japanese, like the rest of the interface.
#pragma once

class QCoreApplication;

// Loads Qt's Japanese translation and installs it into the application, which owns it. Call
// before any window is built; false (and Qt's English texts) when the translation is missing.
bool installQtTranslation(QCoreApplication& application);
