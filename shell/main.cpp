// Entry point: the application, the main window with its hidden options dialog, then the loop.
#include <QApplication>
#include <QIcon>

#include "appfacts.h"
#include "applicationsetup.h"
#include "mainwindow.h"
#include "scenewidget.h"
#include "startmessages.h"
#include "windowgonewatch.h"

int main(int argc, char* argv[])
{
    // Without a display: one clear line and status 1, rather than Qt's plugin report and a core dump.
    holdStartMessages();
    QApplication application(argc, argv);
    releaseStartMessages();
    QApplication::setApplicationName(QStringLiteral("Doppler Effect"));
    QApplication::setApplicationVersion(QLatin1String(AppVersion));
    // Lets the desktop match the window to the installed menu entry and its icon.
    QApplication::setDesktopFileName(QLatin1String(AppId));
    prepareApplication(application);

    // A top-level window without a parent has its own taskbar button, and closing it ends the loop.
    // It builds its options dialog, hidden, after itself.
    MainWindow window;
    WindowGoneWatch watch(&window);
    application.installNativeEventFilter(&watch);
    window.show();
    // The menu entry's icon, also in the title bar and the taskbar, once the first frame is out:
    // decoding its six sizes and handing them to the window system (which Qt does twice while it
    // creates a window) took longer than anything else on the way to that frame.
    QObject::connect(window.scene(), &SceneWidget::painted, &window, [] {
        QIcon icon;
        for (const int size : AppIconSizes)
            icon.addFile(QStringLiteral(":/desktop/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(AppId)));
        QApplication::setWindowIcon(icon);
    }, static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return QApplication::exec();
}
