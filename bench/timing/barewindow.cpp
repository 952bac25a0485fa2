// The floor for start-up: the least a Qt Widgets program does before its first frame is on screen,
// one plain top-level widget of the given size.
//
//   barewindow <width> <height>
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    bool widthOk = false;
    bool heightOk = false;
    const int width = arguments.value(1).toInt(&widthOk);
    const int height = arguments.value(2).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        qFatal("usage: barewindow <width> <height>");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up floor"));
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
