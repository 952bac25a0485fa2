// The floor for the program's running cost and start-up: the program's own main window, with its
// menu bar, toolbar and status bar, their Japanese texts, fonts and size, whose scene only fills
// white. On a precise timer it repaints the whole scene below the bars, and does nothing else; it
// logs its ticks the same way the program does.
//
//   floorwindow <interval ms>   ticks at that interval; 0 shows the first white frame and waits
//   QT_LOGGING_RULES="doppler.ticks.debug=true" prints "doppler.ticks: tick <monotonic ns>" per tick.
#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include "applicationsetup.h"
#include "mainwindow.h"
#include "scenewidget.h"

Q_LOGGING_CATEGORY(lcTicks, "doppler.ticks", QtWarningMsg)

namespace {

// Lies over the whole scene, under its bars, and follows its size.
class WhiteScene final : public QWidget {
public:
    explicit WhiteScene(QWidget* scene)
        : QWidget(scene)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(scene->rect());
        lower();
        scene->installEventFilter(this);
    }

    // The scene's part that the bars leave uncovered, as the program repaints it.
    QRegion uncovered() const
    {
        QRegion region(rect());
        for (const QObject* child : parentWidget()->children()) {
            const auto* bar = qobject_cast<const QWidget*>(child);
            if (bar != nullptr && bar != this && bar->isVisible())
                region -= bar->geometry();
        }
        return region;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    bool ok = false;
    const int intervalMs = QApplication::arguments().value(1).toInt(&ok);
    if (!ok || intervalMs < 0)
        qFatal("usage: floorwindow <interval ms>");
    prepareApplication(application);

    MainWindow window;
    auto* white = new WhiteScene(window.scene());
    window.show();

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, white, [white] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        white->repaint(white->uncovered());
    });
    if (intervalMs > 0)
        timer.start();
    return QApplication::exec();
}
