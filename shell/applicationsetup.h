// What the application needs before its first window is built: the layout's font everywhere, Qt's
// own texts in Japanese, and the scene's interface for assistive technology.
#pragma once

class QApplication;

void prepareApplication(QApplication& application);
