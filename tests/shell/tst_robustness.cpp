// The real main window at awkward moments: a client size whose bitmap cannot be had, and closing
// while running, while the options dialog is open and in the middle of a resize. Run under
// AddressSanitizer too, where "clean" also means no invalid access and no leak.
#include "mainwindow.h"
#include "errorreporter.h"
#include "program.h"
#include "rastersurface.h"
#include "scenewidget.h"
#include "optionsdialog.h"
#include "modalwatch.h"
#include "windowcontrols.h"
#include "windowdefinition.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cmath>
#include <memory>

namespace {

// The program, stepped through its own command.
struct Program : TestProgram {
    void step(int times)
    {
        for (int i = 0; i < times; ++i)
            controlsOf(mainWindow).stepAction->trigger();
    }
};

// Colours in the scene's rectangle as painted now (the bars cover only its top and bottom strips).
QSet<QRgb> colours(SceneWidget& scene, const QRect& rect)
{
    const QImage image = scene.grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Presses a command as a screen reader does, through the accessible interface of a toolbar button
// or of a menu item, whatever window is modal.
bool pressAccessibly(QObject* control, QAction* action)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face != nullptr && qobject_cast<QMenu*>(control) != nullptr) {
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < face->childCount() && item == nullptr; ++i)
            if (face->child(i)->object() == action)
                item = face->child(i);
        face = item;
    }
    QAccessibleActionInterface* actions = face != nullptr ? face->actionInterface() : nullptr;
    if (actions == nullptr)
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// The process's resident memory in bytes, from the kernel's own count.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace

class TestRobustness : public QObject {
    Q_OBJECT
private slots:
    void refusedSizeShowsWhiteAndIsRetried();
    void narrowWindowKeepsEveryButton();
    void memoryGivenBackAfterAHugeWindow();
    void closeWhileRunning();
    void exitThenAMenuStillEnds_data();
    void exitThenAMenuStillEnds();
    void commandsWhileTheDialogIsOpenDoNothing_data();
    void commandsWhileTheDialogIsOpenDoNothing();
    void closeWhileTheDialogIsOpen_data();
    void closeWhileTheDialogIsOpen();
    void closeDuringAResize_data();
    void closeDuringAResize();
};

void TestRobustness::refusedSizeShowsWhiteAndIsRetried()
{
    Program program;
    QVERIFY(program.show());
    program.step(5);
    SceneWidget& scene = *program.mainWindow.scene();
    // Where the designed client area shows the duck and the wave fronts, below the toolbar.
    const QRect sample(0, doppler::ui::ToolBar.box.height, doppler::ui::MainWindow.box.width,
                       doppler::ui::MainWindow.box.height - doppler::ui::ToolBar.box.height - doppler::ui::StatusBar.box.height);

    // A client area one device pixel larger each way than the largest bitmap we allocate.
    const qreal ratio = scene.devicePixelRatioF();
    const int side = static_cast<int>(std::ceil((std::sqrt(static_cast<double>(doppler::RasterSurface::MaxPixels)) + 1) / ratio));
    scene.resize(side, side);
    QVERIFY(qint64{scene.deviceSize().width()} * scene.deviceSize().height() > doppler::RasterSurface::MaxPixels);
    QVERIFY(scene.shownImage().isNull());
    QCOMPARE(program.mainWindow.state().frame, 5);
    QCOMPARE(colours(scene, sample), QSet<QRgb>{qRgb(255, 255, 255)});
    program.step(1); // steps go on, drawing into nothing
    QCOMPARE(program.mainWindow.state().frame, 6);
    QCOMPARE(colours(scene, sample), QSet<QRgb>{qRgb(255, 255, 255)});
    QVERIFY(program.reporter->messages.isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The next resize tries again: frame 6 at the new size.
    scene.resize(490, 338);
    QCOMPARE(scene.shownImage().size(), scene.deviceSize());
    QCOMPARE(program.mainWindow.state().frame, 6);
    QVERIFY(colours(scene, sample).size() > 1);
}

void TestRobustness::closeWhileRunning()
{
    auto program = std::make_unique<Program>();
    QVERIFY(program->show());
    controlsOf(program->mainWindow).startAction->trigger();
    // Closed from the window system once a few ticks have gone by, as the program's loop runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &program->mainWindow, [&] {
        if (program->mainWindow.state().frame >= 2)
            program->mainWindow.windowHandle()->close();
    });
    poll.start(10);
    QTimer::singleShot(60'000, &program->mainWindow, [] { QCoreApplication::exit(1); }); // never ending
    QCOMPARE(QApplication::exec(), 0); // closing the main window ended the loop
    QVERIFY(!program->mainWindow.isVisible());
    QVERIFY(controlsOf(program->mainWindow).timer->isActive());
    program.reset(); // as main() returns: the window destroyed with the timer still on
}

// A window made huge and brought back must not keep the huge bitmap: about 1 GB at 16384 × 16300.
// The bound is generous, for the allocator's and Qt's own caches, and far below what a kept bitmap
// would leave.
// However narrow the window is dragged, every toolbar button stays on the bar, and works.
void TestRobustness::narrowWindowKeepsEveryButton()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    const MainWindowControls controls(mainWindow);
    for (const int width : {200, 108, 60, 1}) {
        mainWindow.resize(width, mainWindow.height());
        QTRY_VERIFY(mainWindow.scene()->width() <= std::max(width, controls.toolBar->sizeHint().width()));
        QVERIFY2(mainWindow.scene()->width() >= controls.optionsButton->geometry().right() + 1,
                 qPrintable(QStringLiteral("%1 wide, the options button ends at %2").arg(mainWindow.scene()->width()).arg(controls.optionsButton->geometry().right())));
        for (QToolButton* button : {controls.resetButton, controls.startPauseButton, controls.stepButton, controls.optionsButton})
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        if (auto* overflow = controls.toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            QVERIFY(!overflow->isVisible());
    }
    QTest::mouseClick(controls.stepButton, Qt::LeftButton);
    QCOMPARE(mainWindow.state().frame, 1);
    QTest::mouseClick(controls.optionsButton, Qt::LeftButton);
    QVERIFY(program.answerOptions(20, QStringLiteral("20"), true));
    QCOMPARE(controls.panels[1]->text(), QStringLiteral("2"));
}

void TestRobustness::memoryGivenBackAfterAHugeWindow()
{
    Program program;
    QVERIFY(program.show());
    MainWindow& mainWindow = program.mainWindow;
    const QSize designed = mainWindow.size();
    program.step(3);
    const qint64 atStart = residentBytes();
    QVERIFY(atStart > 0);

    // Dragged out in steps and shown at each size, then straight back.
    for (const QSize size : {QSize(1920, 1080), QSize(7680, 4320), QSize(16384, 16300)}) {
        mainWindow.resize(size);
        QTRY_COMPARE(mainWindow.scene()->shownImage().size(), mainWindow.scene()->deviceSize());
        program.step(1);
    }
    const SceneWidget& scene = *mainWindow.scene();
    QVERIFY(qint64{scene.deviceSize().width()} * scene.deviceSize().height() > qint64{16000} * 16000);
    mainWindow.resize(designed);
    QTRY_COMPARE(mainWindow.scene()->shownImage().size(), mainWindow.scene()->deviceSize());
    program.step(1);
    QCOMPARE(mainWindow.state().frame, 7);
    const qint64 after = residentBytes();
    QVERIFY2(after < atStart * 3 / 2 + (qint64{64} << 20),
             qPrintable(QStringLiteral("%1 MB resident at the designed size, %2 MB before the huge window")
                            .arg(after >> 20).arg(atStart >> 20)));
}

void TestRobustness::exitThenAMenuStillEnds_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("stopped") << false;
    QTest::newRow("running: the timer ticking") << true;
}

// 終了 from the keyboard, then a menu's key before the loop runs again (Alt+O, X, Alt+A typed
// quickly): the menu shows after the window has closed, and the program must end all the same.
void TestRobustness::exitThenAMenuStillEnds()
{
    QFETCH(bool, running);
    auto program = std::make_unique<Program>();
    QVERIFY(program->show());
    if (running)
        controlsOf(program->mainWindow).startAction->trigger();
    bool menuShown = false;
    QTimer::singleShot(0, &program->mainWindow, [&] {
        controlsOf(program->mainWindow).exitAction->trigger();
        controlsOf(program->mainWindow).actionMenu->popup(QPoint(0, 0));
        menuShown = controlsOf(program->mainWindow).actionMenu->isVisible();
    });
    QTimer::singleShot(20'000, &program->mainWindow, [] { QCoreApplication::exit(1); }); // never ending
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(menuShown);
    QVERIFY(!program->mainWindow.isVisible());
    program.reset();
}

void TestRobustness::commandsWhileTheDialogIsOpenDoNothing_data()
{
    QTest::addColumn<QString>("control"); // object name of the menu or toolbar button pressed
    QTest::addColumn<QString>("action");
    QTest::newRow("スタート from the menu: no animation behind the dialog") << "actionMenu" << "startAction";
    QTest::newRow("設定 from the menu: no second dialog loop") << "settingsMenu" << "optionsAction";
    QTest::newRow("設定 on the toolbar") << "optionsButton" << "optionsAction";
    QTest::newRow("１コマ進む on the toolbar") << "stepButton" << "stepAction";
    QTest::newRow("終了 from the menu") << "settingsMenu" << "exitAction";
}

void TestRobustness::commandsWhileTheDialogIsOpenDoNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    QObject* pressed = mainWindow.findChild<QObject*>(control);
    QAction* command = mainWindow.findChild<QAction*>(action);
    QVERIFY(pressed != nullptr && command != nullptr);
    QAction* step = controlsOf(mainWindow).stepAction;

    // What the window is like while the dialog is still open, after the presses.
    struct Seen {
        bool answered = false;
        bool pressedThrough = false;
        bool dialogVisible = false;
        bool formVisible = false;
        bool running = true;
        bool ticking = true;
        int frame = -1;
    } seen;
    int dialogOpenings = 0;
    QObject::connect(&program.dialog, &QDialog::finished, &mainWindow, [&] { ++dialogOpenings; });
    // While the dialog is open: press the command three times, then Cancel.
    whenModalShows<OptionsDialog>(&program.dialog, [&](OptionsDialog*) {
        for (int i = 0; i < 3; ++i)
            seen.pressedThrough = pressAccessibly(pressed, command);
        seen.dialogVisible = program.dialog.isVisible();
        seen.formVisible = mainWindow.isVisible();
        seen.running = controlsOf(mainWindow).timer->isActive();
        seen.ticking = controlsOf(mainWindow).timer->isActive();
        seen.frame = mainWindow.state().frame;
        seen.answered = true;
        controlsOf(program.dialog).cancelButton->click();
    });
    controlsOf(mainWindow).optionsAction->trigger();
    QTRY_VERIFY(seen.answered);
    QVERIFY(seen.pressedThrough);
    QVERIFY(seen.dialogVisible);
    QVERIFY(seen.formVisible);
    QVERIFY(!seen.running);
    QVERIFY(!seen.ticking);
    QCOMPARE(seen.frame, 0);
    QCOMPARE(dialogOpenings, 1);
    QVERIFY(!program.dialog.isVisible());
    QVERIFY(mainWindow.isVisible());
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QCOMPARE(mainWindow.state().frame, 0);
    QVERIFY(program.reporter->messages.isEmpty());

    // Closed, the window takes commands from a screen reader again.
    QVERIFY(pressAccessibly(controlsOf(mainWindow).stepButton, step));
    QCOMPARE(mainWindow.state().frame, 1);
}

void TestRobustness::closeWhileTheDialogIsOpen_data()
{
    QTest::addColumn<bool>("closeMainWindow");
    QTest::addColumn<bool>("quitApplication");
    QTest::newRow("dialog closed from its title bar") << false << false;
    QTest::newRow("main window closed, then the dialog") << true << false;
    QTest::newRow("application told to quit (session ends)") << false << true;
}

void TestRobustness::closeWhileTheDialogIsOpen()
{
    QFETCH(bool, closeMainWindow);
    QFETCH(bool, quitApplication);
    auto program = std::make_unique<Program>();
    QVERIFY(program->show());
    program->step(3);
    controlsOf(program->dialog).speedSlider->setValue(20);
    controlsOf(program->dialog).frameRateEdit->setText(QStringLiteral("0")); // would be an error, were it applied

    bool dialogShown = false;
    bool optionsDone = false;
    // The options command runs from the program's loop and opens the dialog; the loop answers it.
    QTimer::singleShot(0, &program->mainWindow, [&] {
        whenModalShows<OptionsDialog>(&program->dialog, [&](OptionsDialog*) {
            dialogShown = program->dialog.isVisible();
            if (closeMainWindow)
                program->mainWindow.windowHandle()->close();
            if (quitApplication)
                QCoreApplication::quit();
            else
                program->dialog.windowHandle()->close();
            program->mainWindow.close(); // if still open: the end of the run
        });
        controlsOf(program->mainWindow).optionsAction->trigger();
        optionsDone = true;
    });
    QTimer::singleShot(60'000, &program->mainWindow, [] { QCoreApplication::exit(1); }); // never ending
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(dialogShown);
    QVERIFY(optionsDone);
    QVERIFY(!program->dialog.isVisible());
    QVERIFY(!program->mainWindow.isVisible());
    // Nothing of the dialog is applied: not the speed, and no error for the frame rate either.
    QCOMPARE(program->mainWindow.state().frame, 0); // the options command resets first
    QCOMPARE(program->mainWindow.state().speedRatio, 0.2);
    QCOMPARE(program->mainWindow.state().sourceSpeed, 1);
    QVERIFY(program->reporter->messages.isEmpty());
    program.reset();
}

void TestRobustness::closeDuringAResize_data()
{
    QTest::addColumn<bool>("deleteLater");
    QTest::newRow("closed from the window system") << false;
    QTest::newRow("destroyed once the resize is handled") << true;
}

void TestRobustness::closeDuringAResize()
{
    QFETCH(bool, deleteLater);
    // On the heap, as a window that deletes itself must be.
    QPointer<MainWindow> mainWindow = new MainWindow;
    QPointer<OptionsDialog> dialog = controlsOf(*mainWindow).dialog;
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    controlsOf(*mainWindow).stepAction->trigger();
    controlsOf(*mainWindow).stepAction->trigger();
    bool closing = false;
    // Connected after the window's own resize cycle, so it runs right after it, in the same event.
    QObject::connect(mainWindow->scene(), &SceneWidget::resized, mainWindow, [&] {
        if (closing)
            return;
        closing = true;
        if (deleteLater)
            mainWindow->deleteLater();
        else
            mainWindow->windowHandle()->close();
    });
    mainWindow->resize(700, 500);
    QTRY_VERIFY(closing);
    if (deleteLater) {
        QTRY_VERIFY(mainWindow.isNull());
        QVERIFY(dialog.isNull()); // the dialog goes with its window
    } else {
        QVERIFY(!mainWindow->isVisible());
        QCOMPARE(mainWindow->state().frame, 2);
        mainWindow->resize(300, 200); // a closed window may still be resized: nothing to show
        QCOMPARE(mainWindow->state().frame, 2);
        delete mainWindow;
    }
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
