// The floor for the program's running cost: a bare window that, on a precise timer, clears its whole
// area and shows it at once, and does nothing else. Logs its ticks the same way the program does.
//
//   floorwidget <interval ms> <width> <height>
//   QT_LOGGING_RULES="doppler.ticks.debug=true" prints "doppler.ticks: tick <monotonic ns>" per tick.
#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>

Q_LOGGING_CATEGORY(lcTicks, "doppler.ticks", QtWarningMsg)

namespace {

class FloorWidget final : public QWidget {
public:
    FloorWidget()
    {
        // As the program's scene: every pixel is painted, so Qt need not clear first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

int argument(const QStringList& arguments, int index)
{
    bool ok = false;
    const int value = arguments.value(index).toInt(&ok);
    if (!ok || value <= 0)
        qFatal("usage: floorwidget <interval ms> <width> <height>");
    return value;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int intervalMs = argument(arguments, 1);

    FloorWidget widget;
    widget.setWindowTitle(QStringLiteral("Timing floor"));
    widget.resize(argument(arguments, 2), argument(arguments, 3));

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, &widget, [&widget] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        widget.repaint();
    });

    widget.show();
    timer.start();
    return QApplication::exec();
}
