// The main window through its real widgets: start-up, layout, run control, single steps as shown on
// the screen, the options command with its errors, commands pressed in sequence from the toolbar and
// the menus, the window system painting between cycles, a resize while running, and Exit.
#include "mainwindow.h"
#include "commandsequences.h"
#include "duckscene.h"
#include "errorreporter.h"
#include "localeguard.h"
#include "program.h"
#include "scenewidget.h"
#include "optionsdialog.h"
#include "shownscene.h"
#include "modalwatch.h"
#include "windowcontrols.h"
#include "conversions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QBackingStore>
#include <QEventLoop>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTextLayout>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTextDocument>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <map>
#include <vector>
#include <cmath>
#include <memory>

namespace {

namespace ui = doppler::ui;

QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A rejected setting's message as the window shows it: the rule's parts, the typed text between
// U+2068 and U+2069, and the full stop. tst_windowdefinition holds the words.
QString shownMessage(const doppler::UserMessage& message)
{
    QString shown = QString::fromStdString(message.before);
    if (message.quoted)
        shown += QChar(u'\u2068') + QString::fromStdString(*message.quoted) + QChar(u'\u2069');
    return shown + QString::fromStdString(message.after) + utf8(ui::MessageEnd);
}

// What follows the typed text in the message that says it is not an integer.
QString notAnIntegerEnd()
{
    return QChar(u'\u2069') + QString::fromStdString(doppler::notAnIntegerMessage("").after) + utf8(ui::MessageEnd);
}

// The program, and what the screen shows of it.
struct Program : TestProgram {
    qreal ratio() const { return mainWindow.devicePixelRatioF(); }
    QImage shownScene() const { return ::shownScene(mainWindow); }
};

// A frame of the model composed on its own at the speed of creation, at the given device size.
QImage referenceFrame(int counter, QSize size)
{
    DuckScene scene(size);
    scene.stepTo(counter);
    return scene.image();
}

// The region of every paint the watched widget gets.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
    QList<QRegion> regions;
};

QList<QAction*> enabled(const QList<QAction*>& actions)
{
    QList<QAction*> enabled;
    for (QAction* action : actions)
        if (action->isEnabled())
            enabled << action;
    return enabled;
}


// How a sequence test reaches a command: the toolbar's buttons, or the items of the menu bar's menus.
enum class Reach { ToolBar, Menu };

// Clicks what a person would click for the command; a disabled button or item does nothing.
// Options steps are written "options ok <slider> <rate>" or "options cancel <slider> <rate>".
void press(Program& program, const QString& step, Reach reach)
{
    MainWindow& mainWindow = program.mainWindow;
    const QStringList words = step.split(QLatin1Char(' '));
    const QString& command = words.first();
    // The options dialog, opened by the click, is answered once it shows; a greyed command opens none.
    const auto answer = [&] {
        if (command == QLatin1String("options"))
            program.answerOptions(words.at(2).toInt(), words.at(3), words.at(1) == QLatin1String("ok"));
    };
    if (reach == Reach::ToolBar) {
        QToolButton* button = command == QLatin1String("step")    ? controlsOf(mainWindow).stepButton
                            : command == QLatin1String("reset")   ? controlsOf(mainWindow).resetButton
                            : command == QLatin1String("options") ? controlsOf(mainWindow).optionsButton
                                                                  : controlsOf(mainWindow).startPauseButton; // start and pause
        QTest::mouseClick(button, Qt::LeftButton);
        answer();
        return;
    }
    QAction* action = command == QLatin1String("start")   ? controlsOf(mainWindow).startAction
                    : command == QLatin1String("pause")   ? controlsOf(mainWindow).pauseAction
                    : command == QLatin1String("step")    ? controlsOf(mainWindow).stepAction
                    : command == QLatin1String("reset")   ? controlsOf(mainWindow).resetAction
                                                          : controlsOf(mainWindow).optionsAction;
    QMenu* menu = command == QLatin1String("options") ? controlsOf(mainWindow).settingsMenu : controlsOf(mainWindow).actionMenu;
    QTest::mouseClick(controlsOf(mainWindow).mainMenu, Qt::LeftButton, {}, controlsOf(mainWindow).mainMenu->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // A disabled item leaves its menu open.
    if (menu->isVisible())
        menu->hide();
    answer();
}

} // namespace

Q_DECLARE_METATYPE(Reach)

// Frame 0 at the first speed and frame rate, in the model, the timer and the status bar.
void verifyFirstSettingsAtFrameZero(const MainWindow& mainWindow)
{
    QCOMPARE(mainWindow.state().frame, 0);
    QCOMPARE(mainWindow.state().speedRatio, 0.2);
    QCOMPARE(mainWindow.state().sourceSpeed, 1);
    QCOMPARE(controlsOf(mainWindow).timer->interval(), 62);
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), QStringLiteral("0.2"));
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), QStringLiteral("16"));
}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUp();
    void actions_data();
    void actions();
    void menus();
    void layout();
    void commandSequences_data();
    void commandSequences();
    void startAndPause();
    void singleStepsShowThePreviousFrame();
    void stepsRepaintOnlyWhatChanged();
    void optionsCancelledResetsOnly();
    void optionsAccepted_data();
    void optionsAccepted();
    void statusBarWritesTheLocaleSeparator_data();
    void statusBarWritesTheLocaleSeparator();
    void optionsRejected_data();
    void optionsRejected();
    void settingsTakeEffectThroughCommands_data();
    void settingsTakeEffectThroughCommands();
    void errorBoxShowsPlainText();
    void errorBoxFitsTheScreen_data();
    void errorBoxFitsTheScreen();
    void longTextCutBetweenCharactersAsQtSeesThem();
    void directionMarksStayInTheQuote_data();
    void directionMarksStayInTheQuote();
    void resizeWhileRunning();
    void windowSystemBetweenCycles_data();
    void windowSystemBetweenCycles();
    void lastPanelFollowsResizes();
    void sceneWrapsTheBitmap();
    void screenScaleChangeRefitsTheScene();
    void bitmapSmallerInOneDirection_data();
    void bitmapSmallerInOneDirection();
    void exitEndsTheEventLoop();
};

void TestMainWindow::commandSequences_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ::commandSequences().size(); ++i)
        QTest::newRow(std::string(::commandSequences()[i].name).c_str()) << int(i);
}

// The same sequences as the animation's own tests, through the window's menus, dialog, error box
// and timer.
void TestMainWindow::commandSequences()
{
    QFETCH(int, row);
    const CommandSequence& sequence = ::commandSequences()[std::size_t(row)];
    Program program;
    program.reporter->holding = true;
    MainWindow& mainWindow = program.mainWindow;
    const auto controls = controlsOf(mainWindow);
    const auto dialog = controlsOf(program.dialog);
    const std::map<std::string_view, QAction*> commands{{"start", controls.startAction}, {"pause", controls.pauseAction},
                                                        {"step", controls.stepAction}, {"reset", controls.resetAction},
                                                        {"options", controls.optionsAction}};
    for (const std::string_view step : sequence.steps) {
        if (commands.contains(step))
            commands.at(step)->trigger();
        else if (step == "ok" && program.dialog.isVisible())
            dialog.okButton->click();
        else if (step == "cancel" && program.dialog.isVisible())
            dialog.cancelButton->click();
        else if (step == "dismiss")
            program.reporter->dismiss();
        else if (step == "tick")
            QVERIFY(QMetaObject::invokeMethod(controls.timer, "timeout"));
        else if (step.starts_with("type "))
            dialog.frameRateEdit->setText(QString::fromUtf8(step.substr(5).data(), qsizetype(step.size() - 5)));
    }
    QStringList offered;
    const std::array<std::pair<const char*, QAction*>, 6> named{{{"start", controls.startAction}, {"pause", controls.pauseAction},
                                                                  {"step", controls.stepAction}, {"reset", controls.resetAction},
                                                                  {"options", controls.optionsAction}, {"exit", controls.exitAction}}};
    for (const auto& [name, action] : named) {
        if (action->isEnabled())
            offered << QLatin1String(name);
    }
    QCOMPARE(offered.join(QLatin1Char(' ')), QString::fromUtf8(sequence.enabled.data(), qsizetype(sequence.enabled.size())));
    // Running shows pause on the toolbar and keeps the timer going.
    QCOMPARE(controls.startPauseButton->defaultAction() == controls.pauseAction, sequence.running);
    QCOMPARE(controls.timer->isActive(), sequence.running);
    QCOMPARE(mainWindow.state().frame, sequence.frame);
    QCOMPARE(int(program.reporter->messages.size()), sequence.errorsShown);
    // Whatever was open when the sequence ended closes before the window goes.
    program.reporter->dismiss();
    if (program.dialog.isVisible())
        program.dialog.reject();
}

void TestMainWindow::startUp()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    // Created, not yet shown: the bitmap already has the size of the client area.
    QCOMPARE(mainWindow.scene()->shownImage().size(), mainWindow.scene()->deviceSize());
    QCOMPARE(mainWindow.state().startX, mainWindow.scene()->deviceSize().width() / 5);
    QVERIFY(program.show());

    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Doppler Effect"));
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), QStringLiteral("0.2"));
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), QStringLiteral("16"));
    // The rate shown is the rate that runs: 1000 ÷ 16 rounded half to even.
    QCOMPARE(controlsOf(mainWindow).timer->interval(), 62);
    QCOMPARE(controlsOf(mainWindow).timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QCOMPARE(controlsOf(mainWindow).startPauseButton->defaultAction(), controlsOf(mainWindow).startAction);
    const QList<QAction*> all{controlsOf(mainWindow).startAction, controlsOf(mainWindow).stepAction, controlsOf(mainWindow).resetAction,
                              controlsOf(mainWindow).pauseAction, controlsOf(mainWindow).optionsAction, controlsOf(mainWindow).exitAction};
    QCOMPARE(enabled(all), all);
    QCOMPARE(mainWindow.state().speedRatio, 0.2);
    QCOMPARE(mainWindow.state().sourceSpeed, 1);
    // The first frame is on the screen as soon as the window has its size.
    QCOMPARE(mainWindow.state().frame, 0);
    const QString difference = sceneDifference(program.shownScene(), referenceFrame(0, mainWindow.scene()->deviceSize()), program.ratio());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Each action as the definition has it; tst_windowdefinition pins the definition's own words.
void TestMainWindow::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("icon"); // the picture in resources/icons/, or none

    for (const ui::CommandAction& action : ui::Actions) {
        const ui::Control& look = action.control;
        QTest::newRow(std::string(look.objectName).c_str()) << utf8(look.objectName) << utf8(look.caption)
                                                            << utf8(look.toolTip) << utf8(look.icon);
    }
}

void TestMainWindow::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);

    Program program;
    auto* action = program.mainWindow.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(!action->icon().isNull(), !icon.isEmpty());
    // Each command shows its own picture, at 16 × 16 and at twice that: the same pixels as the
    // picture's two files give.
    if (!icon.isEmpty()) {
        const QString file = QStringLiteral("%1/resources/icons/%2").arg(QLatin1String(DOPPLER_SOURCE_DIR), icon);
        QIcon own;
        own.addFile(file + QStringLiteral(".png"), QSize(16, 16));
        own.addFile(file + QStringLiteral("@2x.png"), QSize(32, 32));
        for (const qreal scale : {1.0, 2.0})
            QCOMPARE(action->icon().pixmap(QSize(16, 16), scale).toImage(), own.pixmap(QSize(16, 16), scale).toImage());
    }
    QVERIFY(action->shortcuts().isEmpty());
    // A status tip would replace the panels while the pointer rests on the item.
    QVERIFY(action->statusTip().isEmpty());
}

void TestMainWindow::menus()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QCOMPARE(mainWindow.menuBar(), controlsOf(mainWindow).mainMenu);
    // In the window, above the scene, on desktops that offer a global menu bar too.
    QVERIFY(!controlsOf(mainWindow).mainMenu->isNativeMenuBar());
    // The menus and their items in the definition's order, each item its command's action.
    QList<QAction*> titles;
    for (const ui::Menu& definition : ui::Menus) {
        auto* menu = control<QMenu>(mainWindow, std::string(definition.title.objectName).c_str());
        titles << menu->menuAction();
        QCOMPARE(menu->title(), utf8(definition.title.caption));
        QList<QAction*> expected;
        for (const ui::Slot& slot : definition.entries) {
            const std::string name(slot.isSeparator ? slot.objectName : ui::actionFor(slot.command).objectName);
            expected << control<QAction>(mainWindow, name.c_str());
            QCOMPARE(expected.back()->isSeparator(), slot.isSeparator);
        }
        QCOMPARE(menu->actions(), expected);
    }
    QCOMPARE(controlsOf(mainWindow).mainMenu->actions(), titles);
    QCOMPARE(mainWindow.findChild<QAction*>(QStringLiteral("settingsSeparator")), controlsOf(mainWindow).settingsSeparator);
}

void TestMainWindow::layout()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());

    QCOMPARE(mainWindow.scene()->size(), QSize(490, 338));
    QCOMPARE(mainWindow.scene()->mapTo(&mainWindow, QPoint(0, 0)), QPoint(0, controlsOf(mainWindow).mainMenu->height()));
    QCOMPARE(controlsOf(mainWindow).toolBar->geometry(), QRect(0, 0, 490, 26));
    QCOMPARE(controlsOf(mainWindow).statusPanelBar->geometry(), QRect(0, 319, 490, 19));
    QVERIFY(!controlsOf(mainWindow).toolBar->isMovable());
    QVERIFY(!controlsOf(mainWindow).statusPanelBar->isSizeGripEnabled());

    // Side by side in the definition's order, at their designed widths.
    QList<QPair<QWidget*, int>> buttons;
    QList<QPair<QWidget*, int>> separators;
    int toolLeft = 0;
    for (const ui::Slot& slot : ui::ToolBarSlots) {
        auto* widget = control<QWidget>(mainWindow, std::string(slot.objectName).c_str());
        (slot.isSeparator ? separators : buttons) << qMakePair(widget, toolLeft);
        toolLeft += slot.isSeparator ? ui::ToolSeparatorWidth : ui::ToolButtonWidth;
    }
    for (const auto& [button, left] : buttons) {
        QCOMPARE(button->x(), left);
        QCOMPARE(button->size(), QSize(ui::ToolButtonWidth, ui::ToolButtonHeight));
        // The image list's icons at their own 16 × 16: any other size would draw them scaled, blurred.
        QCOMPARE(qobject_cast<QToolButton*>(button)->iconSize(), QSize(16, 16));
    }
    // At rest a button is flat, as a toolbar's are: its icon on the bar's own colour, no frame
    // round it. Its outermost pixels, below the bar's top edge, are the colour of the bar's empty
    // right end.
    const QImage bar = controlsOf(mainWindow).toolBar->grab().toImage();
    const qreal scale = bar.devicePixelRatio();
    const auto barPixel = [&](qreal x, qreal y) { return bar.pixel(int(x * scale), int(y * scale)); };
    const QRgb barColour = barPixel(controlsOf(mainWindow).toolBar->width() - 4, 14);
    for (const auto& [button, left] : buttons) {
        const QRect r = button->geometry().adjusted(0, controlsOf(mainWindow).toolBar->contentsMargins().top(), 0, 0);
        for (qreal x = r.left() + 0.5; x < r.right(); x += 1) {
            QCOMPARE(barPixel(x, r.top() + 0.5), barColour);
            QCOMPARE(barPixel(x, r.bottom() - 0.5), barColour);
        }
        for (qreal y = r.top() + 0.5; y < r.bottom(); y += 1) {
            QCOMPARE(barPixel(r.left() + 0.5, y), barColour);
            QCOMPARE(barPixel(r.right() - 0.5, y), barColour);
        }
    }
    for (const auto& [separator, left] : separators) {
        QCOMPARE(separator->geometry().left(), left);
        QCOMPARE(separator->width(), ui::ToolSeparatorWidth);
    }
    QCOMPARE(controlsOf(mainWindow).startPauseButton->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Each panel where the definition puts it, aligned as it says; the last runs to the bar's right
    // end. A heading shows its caption.
    QCOMPARE(controlsOf(mainWindow).panels.size(), ui::StatusPanels.size());
    for (std::size_t i = 0; i < ui::StatusPanels.size(); ++i) {
        const ui::StatusPanel& definition = ui::StatusPanels[i];
        const ui::Box box = definition.control.box;
        const QLabel* panel = controlsOf(mainWindow).panels[i];
        QCOMPARE(panel->mapTo(controlsOf(mainWindow).statusPanelBar, QPoint(0, 0)).x(), box.left);
        QCOMPARE(panel->width(), definition.fillsRest ? ui::MainWindow.box.width - box.left : box.width);
        QCOMPARE(panel->alignment() & Qt::AlignHorizontal_Mask,
                 definition.alignment == ui::Alignment::Left ? Qt::AlignLeft : Qt::AlignHCenter);
        if (definition.value == ui::PanelValue::Caption)
            QCOMPARE(panel->text(), utf8(definition.control.caption));
    }

    // The source line comes from the client area in device pixels.
    const QSize device = mainWindow.scene()->deviceSize();
    QCOMPARE(device, QSize(qRound(490 * program.ratio()), qRound(338 * program.ratio())));
    QCOMPARE(mainWindow.state().startX, device.width() / 5);
    QCOMPARE(mainWindow.state().lineY, device.height() * 4 / 5);
    if (program.ratio() == 1.0) {
        QCOMPARE(mainWindow.state().startX, 98);
        QCOMPARE(mainWindow.state().lineY, 270);
    }
}

void TestMainWindow::startAndPause()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    const QList<QAction*> all{controlsOf(mainWindow).startAction, controlsOf(mainWindow).stepAction, controlsOf(mainWindow).resetAction,
                              controlsOf(mainWindow).pauseAction, controlsOf(mainWindow).optionsAction, controlsOf(mainWindow).exitAction};

    QTest::mouseClick(controlsOf(mainWindow).startPauseButton, Qt::LeftButton);
    QVERIFY(controlsOf(mainWindow).timer->isActive());
    QVERIFY(controlsOf(mainWindow).timer->isActive());
    // Before any options: the rate the status bar shows, 16 a second.
    QCOMPARE(controlsOf(mainWindow).timer->interval(), 62);
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), QStringLiteral("16"));
    QCOMPARE(controlsOf(mainWindow).startPauseButton->defaultAction(), controlsOf(mainWindow).pauseAction);
    QCOMPARE(controlsOf(mainWindow).startPauseButton->toolTip(), QStringLiteral("一時停止"));
    QVERIFY(controlsOf(mainWindow).startPauseButton->isEnabled());
    // One action only: a second one would give the button a drop-down menu.
    QCOMPARE(controlsOf(mainWindow).startPauseButton->actions(), QList<QAction*>{controlsOf(mainWindow).pauseAction});
    QCOMPARE(enabled(all), (QList<QAction*>{controlsOf(mainWindow).pauseAction, controlsOf(mainWindow).exitAction}));

    QTest::mouseClick(controlsOf(mainWindow).startPauseButton, Qt::LeftButton);
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QCOMPARE(controlsOf(mainWindow).startPauseButton->defaultAction(), controlsOf(mainWindow).startAction);
    QCOMPARE(controlsOf(mainWindow).startPauseButton->actions(), QList<QAction*>{controlsOf(mainWindow).startAction});
    QCOMPARE(enabled(all), all);

    // Pause from the menu while stopped changes nothing.
    controlsOf(mainWindow).pauseAction->trigger();
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QCOMPARE(controlsOf(mainWindow).startPauseButton->defaultAction(), controlsOf(mainWindow).startAction);
    QCOMPARE(enabled(all), all);
}

void TestMainWindow::singleStepsShowThePreviousFrame()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    const QSize size = mainWindow.scene()->deviceSize();
    const int startX = mainWindow.state().startX;
    const int lineY = mainWindow.state().lineY;

    controlsOf(mainWindow).stepAction->trigger();
    QCOMPARE(mainWindow.state().frame, 1);
    const QImage first = program.shownScene();
    QString difference = sceneDifference(first, referenceFrame(0, size), program.ratio());
    QVERIFY2(difference.isEmpty(), qPrintable("first step: " + difference));

    controlsOf(mainWindow).stepAction->trigger();
    QCOMPARE(mainWindow.state().frame, 2);
    const QImage second = program.shownScene();
    difference = sceneDifference(second, referenceFrame(1, size), program.ratio());
    QVERIFY2(difference.isEmpty(), qPrintable("second step: " + difference));
    // Frame 1 has the first wave front, radius 5 about the start point; frame 0 has none.
    QCOMPARE(first.pixel(startX, lineY - 5), qRgb(255, 255, 255));
    QCOMPARE(second.pixel(startX, lineY - 5), qRgb(0, 0, 0));
}

// Stepped one frame at a time, what reaches the backing store is the frame the bitmap held before
// the step, whole, although only the part that changed is painted.
void TestMainWindow::stepsRepaintOnlyWhatChanged()
{
    MainWindow mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const qreal ratio = mainWindow.devicePixelRatioF();
    QVERIFY(!shownScene(mainWindow).isNull());

    PaintRecorder painted;
    mainWindow.scene()->installEventFilter(&painted);
    const int sceneArea = mainWindow.scene()->width() * mainWindow.scene()->height();
    for (int step = 0; step < 40; ++step) {
        const QImage before = mainWindow.scene()->shownImage().copy();
        painted.regions.clear();
        controlsOf(mainWindow).stepAction->trigger();
        const QString difference = sceneDifference(shownScene(mainWindow), before, ratio);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
        // The first frames hold the duck and a few small fronts about it: a tenth of the scene.
        if (step < 4) {
            QVERIFY(!painted.regions.isEmpty());
            for (const QRegion& region : painted.regions) {
                const QRect box = region.boundingRect();
                QVERIFY2(box.width() * box.height() * 10 < sceneArea, qPrintable(QStringLiteral("step %1 repainted %2 × %3")
                                                                                  .arg(step).arg(box.width()).arg(box.height())));
            }
        }
    }
}

void TestMainWindow::optionsCancelledResetsOnly()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    for (int i = 0; i < 3; ++i)
        controlsOf(mainWindow).stepAction->trigger();

    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(20, QStringLiteral("5"), false));

    verifyFirstSettingsAtFrameZero(mainWindow);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(program.reporter->messages.isEmpty());
    const QString difference = sceneDifference(program.shownScene(), referenceFrame(0, mainWindow.scene()->deviceSize()), program.ratio());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestMainWindow::optionsAccepted_data()
{
    QTest::addColumn<int>("sliderPosition");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<double>("speedRatio");
    QTest::addColumn<int>("sourceSpeed");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("ratioText");

    QTest::newRow("defaults: 62 ms, not 63") << 5 << "16" << 0.5 << 2 << 62 << "0.5";
    QTest::newRow("twice the speed of sound, 20 a second") << 20 << "20" << 2.0 << 10 << 50 << "2";
    QTest::newRow("standing source, hexadecimal rate shown as typed") << 0 << " $A" << 0.0 << 0 << 100 << "0";
}

void TestMainWindow::optionsAccepted()
{
    QFETCH(int, sliderPosition);
    QFETCH(QString, frameRate);
    QFETCH(double, speedRatio);
    QFETCH(int, sourceSpeed);
    QFETCH(int, interval);
    QFETCH(QString, ratioText);

    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    controlsOf(mainWindow).stepAction->trigger();

    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(sliderPosition, frameRate, true));

    QVERIFY(program.reporter->messages.isEmpty());
    QCOMPARE(mainWindow.state().frame, 0);
    QCOMPARE(mainWindow.state().speedRatio, speedRatio);
    QCOMPARE(mainWindow.state().sourceSpeed, sourceSpeed);
    QCOMPARE(controlsOf(mainWindow).timer->interval(), interval);
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), ratioText);
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), frameRate);
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
}

void TestMainWindow::statusBarWritesTheLocaleSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ",";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << ".";
}

// The ratio in the status bar is written with the user's separator from the start and after new
// settings: the window gives it to the animation once, as it makes it.
void TestMainWindow::statusBarWritesTheLocaleSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, separator);
    const DefaultLocaleGuard guard(locale);
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), QStringLiteral("0") + separator + QStringLiteral("2"));
    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(13, QStringLiteral("16"), true));
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), QStringLiteral("1") + separator + QStringLiteral("3"));
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), QStringLiteral("16"));
}

void TestMainWindow::optionsRejected_data()
{
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<QString>("message");

    // The typed text is quoted isolated, between U+2068 and U+2069.
    QTest::newRow("not an integer") << "abc" << shownMessage(doppler::notAnIntegerMessage("abc"));
    QTest::newRow("zero") << "0" << shownMessage(doppler::zeroDivideMessage());
    QTest::newRow("negative") << "-5" << shownMessage(doppler::frameRateRangeMessage("-5"));
    QTest::newRow("interval would round to 0 ms") << "2000" << shownMessage(doppler::frameRateRangeMessage("2000"));
    QTest::newRow("markup is just text") << "<b>1</b>" << shownMessage(doppler::notAnIntegerMessage("<b>1</b>"));
}

void TestMainWindow::optionsRejected()
{
    QFETCH(QString, frameRate);
    QFETCH(QString, message);

    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    for (int i = 0; i < 2; ++i)
        controlsOf(mainWindow).stepAction->trigger();

    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(20, frameRate, true));

    QCOMPARE(program.reporter->messages, QStringList{message});
    // Only the reset that opening the dialog did.
    verifyFirstSettingsAtFrameZero(mainWindow);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!controlsOf(mainWindow).timer->isActive());
    QVERIFY(controlsOf(mainWindow).startAction->isEnabled());
    QVERIFY(controlsOf(mainWindow).optionsAction->isEnabled());
}

void TestMainWindow::settingsTakeEffectThroughCommands_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("interval");      // the timer's, at the end
    QTest::addColumn<double>("speedRatio");
    QTest::addColumn<int>("sourceSpeed");
    QTest::addColumn<QString>("ratioText");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<int>("errors");        // messages shown on the way
    QTest::addColumn<int>("frame");   // at the end; -1 when the timer has run

    for (const Reach reach : {Reach::ToolBar, Reach::Menu}) {
        const char* by = reach == Reach::ToolBar ? "toolbar: " : "menu: ";
        const auto row = [by](const char* name) -> QTestData& { return QTest::newRow(qPrintable(QString::fromLatin1(by) + QLatin1String(name))); };
        row("OK at 7 a second, then Start runs at 143 ms")
            << reach << QStringList{"options ok 20 7", "start"} << 143 << 2.0 << 10 << "2" << "7" << 0 << -1;
        row("the new rate again after Pause and Start")
            << reach << QStringList{"options ok 20 7", "start", "pause", "start"} << 143 << 2.0 << 10 << "2" << "7" << 0 << -1;
        row("the new rate and speed after steps and Reset")
            << reach << QStringList{"options ok 0 20", "step", "step", "reset", "start"} << 50 << 0.0 << 0 << "0" << "20" << 0 << -1;
        row("Cancel keeps the last accepted rate and speed")
            << reach << QStringList{"options ok 20 7", "step", "options cancel 0 20", "start"} << 143 << 2.0 << 10 << "2" << "7" << 0 << -1;
        row("a refused rate keeps the last accepted rate and speed")
            << reach << QStringList{"options ok 20 7", "options ok 10 abc", "start"} << 143 << 2.0 << 10 << "2" << "7" << 1 << -1;
        row("a second OK replaces the first")
            << reach << QStringList{"options ok 20 7", "start", "pause", "options ok 10 12", "start"} << 83 << 1.0 << 5 << "1" << "12" << 0 << -1;
        row("steps, reset and options pressed while running do nothing")
            << reach << QStringList{"start", "step", "reset", "options ok 20 7", "pause", "step", "step"} << 62 << 0.2 << 1 << "0.2" << "16" << 0 << -1;
        row("stopped again: steps count from the reset")
            << reach << QStringList{"step", "step", "reset", "step", "step", "step"} << 62 << 0.2 << 1 << "0.2" << "16" << 0 << 3;
    }
    QTest::newRow("menu: Pause while stopped changes nothing")
        << Reach::Menu << QStringList{"options ok 20 7", "step", "pause", "pause", "step"} << 143 << 2.0 << 10 << "2" << "7" << 0 << 2;
    QTest::newRow("menu: Start twice, the second greyed")
        << Reach::Menu << QStringList{"options ok 20 7", "start", "start", "pause", "pause"} << 143 << 2.0 << 10 << "2" << "7" << 0 << -1;
}

// Each command pressed as a person would, a sequence at a time. After every press the timer, the
// commands offered and the start/pause button agree with the run state; at the end the timer runs
// at the rate last accepted and the model moves at the speed last accepted.
void TestMainWindow::settingsTakeEffectThroughCommands()
{
    QFETCH(Reach, reach);
    QFETCH(QStringList, steps);
    QFETCH(int, interval);
    QFETCH(double, speedRatio);
    QFETCH(int, sourceSpeed);
    QFETCH(QString, ratioText);
    QFETCH(QString, rateText);
    QFETCH(int, errors);
    QFETCH(int, frame);

    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    const QList<QAction*> all{controlsOf(mainWindow).startAction, controlsOf(mainWindow).stepAction, controlsOf(mainWindow).resetAction,
                              controlsOf(mainWindow).pauseAction, controlsOf(mainWindow).optionsAction, controlsOf(mainWindow).exitAction};
    bool running = false;
    for (const QString& step : steps) {
        press(program, step, reach);
        if (QTest::currentTestFailed())
            return;
        if (step == QLatin1String("start"))
            running = true;
        else if (step == QLatin1String("pause"))
            running = false;
        const QString at = QStringLiteral("after \"%1\" in %2").arg(step, steps.join(QStringLiteral(", ")));
        QVERIFY2(controlsOf(mainWindow).timer->isActive() == running, qPrintable(at));
        QVERIFY2(controlsOf(mainWindow).timer->isActive() == running, qPrintable(at));
        QVERIFY2(enabled(all) == (running ? QList<QAction*>{controlsOf(mainWindow).pauseAction, controlsOf(mainWindow).exitAction} : all), qPrintable(at));
        // The toolbar and the menus follow the actions.
        QVERIFY2(controlsOf(mainWindow).startPauseButton->defaultAction() == (running ? controlsOf(mainWindow).pauseAction : controlsOf(mainWindow).startAction), qPrintable(at));
        QVERIFY2(controlsOf(mainWindow).startPauseButton->isEnabled(), qPrintable(at));
        QVERIFY2(controlsOf(mainWindow).stepButton->isEnabled() == !running, qPrintable(at));
        QVERIFY2(controlsOf(mainWindow).resetButton->isEnabled() == !running, qPrintable(at));
        QVERIFY2(controlsOf(mainWindow).optionsButton->isEnabled() == !running, qPrintable(at));
        for (QMenu* menu : {controlsOf(mainWindow).actionMenu, controlsOf(mainWindow).settingsMenu})
            for (QAction* item : menu->actions())
                if (!item->isSeparator())
                    QVERIFY2(item->isEnabled() == (!running || item == controlsOf(mainWindow).pauseAction || item == controlsOf(mainWindow).exitAction), qPrintable(at));
        QVERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(at));
    }

    QCOMPARE(controlsOf(mainWindow).timer->interval(), interval);
    QCOMPARE(mainWindow.state().speedRatio, speedRatio);
    QCOMPARE(mainWindow.state().sourceSpeed, sourceSpeed);
    QCOMPARE(controlsOf(mainWindow).panels[1]->text(), ratioText);
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), rateText);
    QCOMPARE(program.reporter->messages.size(), errors);
    if (frame >= 0)
        QCOMPARE(mainWindow.state().frame, frame);
    if (!running)
        return;
    // Running: the ticks step the model at the accepted speed.
    const int from = mainWindow.state().frame;
    QTRY_VERIFY(mainWindow.state().frame >= from + 2);
    const doppler::SimulationState& state = mainWindow.state();
    QCOMPARE(state.sourceX, state.startX + state.frame * sourceSpeed);
}

void TestMainWindow::errorBoxShowsPlainText()
{
    QWidget parent;
    MessageBoxErrorReporter reporter(&parent);
    const QString message = QString::fromStdString(doppler::notAnIntegerMessage("<img src=x><b>1</b>").text())
        + utf8(ui::MessageEnd);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    whenModalShows<QMessageBox>(&parent, [&](QMessageBox* box) {
        icon = box->icon();
        format = box->textFormat();
        text = box->text();
        box->accept();
    });
    bool closed = false;
    reporter.showError(message, [&closed] { closed = true; });

    // The box is open, and told when it closes.
    QTRY_VERIFY(closed);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(format, Qt::PlainText);
    // After a left-to-right mark that keeps the paragraph left to right.
    QCOMPARE(text, QStringLiteral("\u200E") + message);
}

void TestMainWindow::errorBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("typed"); // as much as the edit takes: 32 767 characters
    QTest::addColumn<QString>("beginning");
    QTest::addColumn<QString>("end");

    QString digits;
    for (int i = 0; digits.size() < 32767; ++i)
        digits += QString::number(i % 10);
    digits.truncate(32766);
    digits += QLatin1Char('x');
    QTest::newRow("digits ending in a letter") << digits << digits.left(20) << digits.right(20);
    QString words;
    while (words.size() < 32767)
        words += QStringLiteral("ab ");
    words.truncate(32767);
    QTest::newRow("short words") << words << words.left(20) << words.right(20);
    const QString kana(32767, QChar(u'あ'));
    QTest::newRow("Japanese") << kana << kana.left(20) << kana.right(20);
    QString lines;
    while (lines.size() < 32767)
        lines += QStringLiteral("1\n");
    lines.truncate(32767);
    QTest::newRow("pasted lines: a break shows as the edit shows it, a space")
        << lines << QStringLiteral("1 1 1 1 1") << QStringLiteral("1 1 1 1 1");
    QString emoji = QStringLiteral("a"); // pairs at odd offsets: a cut at an even one would split one
    while (emoji.size() < 32767)
        emoji += QStringLiteral("\U0001F986");
    QTest::newRow("emoji (surrogate pairs)") << emoji << emoji.left(21) << emoji.right(20);
    // One character longer than any quote: a letter under combining marks outside the BMP.
    QString marked = QStringLiteral("a");
    while (marked.size() < 32767)
        marked += QStringLiteral("\U0001D167");
    QTest::newRow("one letter under 16 383 marks, cut between its marks")
        << marked << marked.left(31) << marked.right(32);
}

// The real stop box for the longest text the edit takes, on the offscreen screen: it fits the
// screen, quotes the text's beginning and end, and keeps the rest of the message as it is.
void TestMainWindow::errorBoxFitsTheScreen()
{
    QFETCH(QString, typed);
    QFETCH(QString, beginning);
    QFETCH(QString, end);
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    mainWindow.setErrorReporter(std::make_unique<MessageBoxErrorReporter>(&mainWindow));
    QVERIFY(program.show());
    controlsOf(program.dialog).frameRateEdit->setMaxLength(32767);

    QRect box;
    QRect screen;
    QString text;
    whenModalShows<QMessageBox>(&mainWindow, [&](QMessageBox* shown) {
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        text = shown->text();
        shown->accept();
    });
    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(5, typed, true));

    QTRY_VERIFY(!box.isEmpty());
    QVERIFY2(box.height() <= screen.height() && box.width() <= screen.width(),
             qPrintable(QStringLiteral("box %1 × %2 on a screen of %3 × %4")
                            .arg(box.width()).arg(box.height()).arg(screen.width()).arg(screen.height())));
    QVERIFY2(text.size() < 200, qPrintable(QString::number(text.size())));
    QVERIFY2(text.startsWith(QStringLiteral("\u200E'\u2068") + beginning), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\u2026")), qPrintable(text));
    QVERIFY2(text.endsWith(end + notAnIntegerEnd()), qPrintable(text));
    // No half of a surrogate pair is quoted.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QVERIFY(!text.at(i).isHighSurrogate() || (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()));
        QVERIFY(!text.at(i).isLowSurrogate() || (i > 0 && text.at(i - 1).isHighSurrogate()));
    }
    QCOMPARE(controlsOf(mainWindow).panels[3]->text(), QStringLiteral("16"));
}

void TestMainWindow::directionMarksStayInTheQuote_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Hebrew word") << QStringLiteral("שלום");
    QTest::newRow("Hebrew letters and a blank") << QStringLiteral("שש עשרה");
    QTest::newRow("Arabic digits and letters") << QStringLiteral("١٦ إطار");
    QTest::newRow("right-to-left mark before 5") << QStringLiteral("\u200F5");
    QTest::newRow("right-to-left override before 16") << QStringLiteral("\u202E16");
    QTest::newRow("an isolate left open") << QStringLiteral("\u206716");
    QTest::newRow("a pop trying to leave the quote, then an override") << QStringLiteral("\u2069\u202E16");
    QTest::newRow("long Hebrew text, wrapping") << QString(40, QChar(u'ש')) + QStringLiteral(" ") + QString(40, QChar(u'ם'));
    QTest::newRow("override in a long text, kept at its end") << QString(100, QLatin1Char('1')) + QStringLiteral("\u202E16");
}

// Whatever the typed text holds, the real message box reads left to right: the quote first, then
// the message's own words in their order, the full stop last, on every line it wraps to.
// An accented letter of two code points across the cut stays whole: the window gives the
// animation Qt's grapheme boundaries.
void TestMainWindow::longTextCutBetweenCharactersAsQtSeesThem()
{
    Program program;
    controlsOf(program.mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(5, QString(31, u'x') + QStringLiteral("e\u0301") + QString(60, u'y'), true));
    QCOMPARE(program.reporter->messages,
             QStringList{QStringLiteral("'\u2068") + QString(31, u'x') + QStringLiteral("\u2026") + QString(32, u'y')
                         + notAnIntegerEnd()});
}

void TestMainWindow::directionMarksStayInTheQuote()
{
    QFETCH(QString, typed);
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    mainWindow.setErrorReporter(std::make_unique<MessageBoxErrorReporter>(&mainWindow));
    QVERIFY(program.show());
    QTextDocument* document = nullptr;
    QString shown;
    whenModalShows<QMessageBox>(&mainWindow, [&](QMessageBox* box) {
        // The label lays its text out in a document of its own; that layout is what is painted.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            document = label->findChild<QTextDocument*>();
        if (document != nullptr)
            shown = document->toPlainText();
    });
    controlsOf(mainWindow).optionsAction->trigger();
    QVERIFY(program.answerOptions(5, typed, true));
    QTRY_VERIFY(document != nullptr);

    const QTextBlock block = document->begin();
    QCOMPARE(block.textDirection(), Qt::LeftToRight);
    QTextLayout* layout = block.layout();
    QVERIFY(layout != nullptr && layout->lineCount() > 0);
    // Where a character stands in reading order: its line, then its x on that line.
    const auto place = [layout](qsizetype at) {
        const QTextLine line = layout->lineForTextPosition(static_cast<int>(at));
        return std::pair{line.lineNumber(), line.cursorToX(static_cast<int>(at))};
    };
    const QString words = utf8(ui::NotAnIntegerWords).trimmed() + utf8(ui::MessageEnd);
    const qsizetype wordsAt = shown.indexOf(words);
    QVERIFY2(wordsAt > 0, qPrintable(shown));
    const qsizetype quoteAt = shown.indexOf(QLatin1Char('\''));
    const qsizetype closeAt = shown.lastIndexOf(QLatin1Char('\''));
    QVERIFY2(place(quoteAt) < place(closeAt), qPrintable(shown));
    // Nothing of the quote stands right of (or below) its closing mark.
    for (qsizetype i = quoteAt; i < closeAt; ++i)
        QVERIFY2(place(i) <= place(closeAt), qPrintable(QStringLiteral("character %1 of %2").arg(i).arg(shown)));
    auto previous = place(closeAt);
    for (qsizetype i = wordsAt; i < wordsAt + words.size(); ++i) {
        const auto here = place(i);
        QVERIFY2(here > previous, qPrintable(QStringLiteral("character %1 of %2").arg(i).arg(shown)));
        previous = here;
    }
}

void TestMainWindow::resizeWhileRunning()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    controlsOf(mainWindow).startAction->trigger();
    QTRY_VERIFY(mainWindow.state().frame >= 2);
    const int before = mainWindow.state().frame;

    mainWindow.resize(600, 400 + controlsOf(mainWindow).mainMenu->height());
    QTRY_COMPARE(mainWindow.scene()->size(), QSize(600, 400));

    QVERIFY(mainWindow.state().frame >= before);
    QVERIFY(controlsOf(mainWindow).timer->isActive());
    QVERIFY(controlsOf(mainWindow).timer->isActive());
    const QSize device = mainWindow.scene()->deviceSize();
    QCOMPARE(mainWindow.state().startX, device.width() / 5);
    QCOMPARE(mainWindow.state().lineY, device.height() * 4 / 5);
    QCOMPARE(controlsOf(mainWindow).toolBar->geometry(), QRect(0, 0, 600, 26));
    QCOMPARE(controlsOf(mainWindow).statusPanelBar->geometry(), QRect(0, 381, 600, 19));
    // The bitmap holds the current frame, composed at the new size.
    const QImage composed = mainWindow.scene()->shownImage().convertToFormat(QImage::Format_RGB32);
    const QString difference = sceneDifference(composed, referenceFrame(mainWindow.state().frame, device), program.ratio());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestMainWindow::windowSystemBetweenCycles_data()
{
    // Each event with the frame the screen then shows.
    //   step, reset       the commands
    //   expose            the window system has the whole scene painted again
    //   resize:W          the window made W pixels wide
    //   hide and show     the window hidden and shown again
    QTest::addColumn<QStringList>("events");
    QTest::newRow("an expose between a step and a reset")
        << QStringList{"step => 0", "step => 1", "expose => 2", "reset => 0", "expose => 0", "step => 0"};
    QTest::newRow("an expose between two steps")
        << QStringList{"step => 0", "expose => 1", "step => 1", "expose => 2", "step => 2", "step => 3"};
    QTest::newRow("several exposes, then steps repaint only what changed")
        << QStringList{"step => 0", "step => 1", "step => 2", "expose => 3", "expose => 3", "step => 3", "step => 4", "step => 5"};
    QTest::newRow("after a resize")
        << QStringList{"step => 0", "step => 1", "resize:560 => 2", "expose => 2", "step => 2", "resize:430 => 3", "step => 3", "expose => 4"};
    QTest::newRow("after hide and show")
        << QStringList{"step => 0", "step => 1", "hide and show => 2", "step => 2", "hide and show => 3", "reset => 0", "step => 0"};
}

// Between the program's own cycles the window system asks for paints of its own: whatever it
// asks, the screen then holds exactly the frame the composer says, pixel for pixel. The program's
// own cycles show their frame at once, not at some later paint.
void TestMainWindow::windowSystemBetweenCycles()
{
    QFETCH(QStringList, events);
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    for (const QString& event : events) {
        const qsizetype arrowAt = event.indexOf(QStringLiteral(" => "));
        QVERIFY2(arrowAt > 0, qPrintable(event));
        const QString action = event.left(arrowAt);
        const int frame = event.mid(arrowAt + 4).toInt();
        if (action == QLatin1String("step")) {
            controlsOf(mainWindow).stepAction->trigger();
        } else if (action == QLatin1String("reset")) {
            controlsOf(mainWindow).resetAction->trigger();
        } else if (action == QLatin1String("expose")) {
            mainWindow.scene()->repaint();
        } else if (action.startsWith(QLatin1String("resize:"))) {
            const int width = action.mid(7).toInt();
            mainWindow.resize(width, mainWindow.height());
            QTRY_COMPARE(mainWindow.scene()->width(), width);
        } else if (action == QLatin1String("hide and show")) {
            mainWindow.hide();
            QVERIFY(QTest::qWaitFor([&mainWindow] { return !mainWindow.isVisible(); }));
            QVERIFY(program.show());
            // The window system has it painted once it is shown again, not at once.
            QTRY_COMPARE(sceneDifference(program.shownScene(), referenceFrame(frame, mainWindow.scene()->deviceSize()), program.ratio()), QString());
        } else {
            QFAIL(qPrintable("no such event: " + action));
        }
        const QString difference = sceneDifference(program.shownScene(), referenceFrame(frame, mainWindow.scene()->deviceSize()), program.ratio());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after %1 in %2: %3").arg(action, events.join(QStringLiteral(", ")), difference)));
    }
}

void TestMainWindow::lastPanelFollowsResizes()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    const qreal ratio = program.ratio();

    // Wider, narrower, narrower than where the last panel starts, and wide again.
    for (const int width : {490, 800, 420, 300, 700}) {
        mainWindow.resize(width, mainWindow.height());
        QTRY_COMPARE(controlsOf(mainWindow).statusPanelBar->width(), width);
        const std::size_t lastIndex = ui::StatusPanels.size() - 1;
        for (std::size_t i = 0; i < lastIndex; ++i) {
            const ui::Box box = ui::StatusPanels[i].control.box;
            QCOMPARE(controlsOf(mainWindow).panels[i]->geometry(), QRect(box.left, 0, box.width, ui::StatusBar.box.height));
        }
        QLabel* last = controlsOf(mainWindow).panels[lastIndex];
        const int lastLeft = ui::StatusPanels[lastIndex].control.box.left;
        QCOMPARE(last->geometry(), QRect(lastLeft, 0, std::max(0, width - lastLeft), ui::StatusBar.box.height));
        if (width <= lastLeft)
            continue;

        // Its number is drawn in the middle of the panel, not of the designed 75 pixels.
        const QImage bar = controlsOf(mainWindow).statusPanelBar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect content = last->contentsRect().translated(last->pos());
        int leftInk = -1;
        int rightInk = -1;
        for (int x = qRound(content.left() * ratio); x < qRound((content.right() + 1) * ratio); ++x)
            for (int y = qRound(content.top() * ratio); y < qRound((content.bottom() + 1) * ratio); ++y)
                if (qGray(bar.pixel(x, y)) < 110) {
                    if (leftInk < 0)
                        leftInk = x;
                    rightInk = x;
                }
        QVERIFY2(leftInk >= 0, qPrintable(QStringLiteral("no number in the last panel at width %1").arg(width)));
        const double inkCentre = (leftInk + rightInk + 1) / 2.0 / ratio;
        const double panelCentre = lastLeft + (width - lastLeft) / 2.0;
        QVERIFY2(std::abs(inkCentre - panelCentre) <= 3,
                 qPrintable(QStringLiteral("width %1: number centred at %2, panel at %3").arg(width).arg(inkCentre).arg(panelCentre)));
    }
}

// A new scale on the same screen changes the device size without a resize event: the screen's
// signal must run the resize cycle, or the bitmap would stay at the old number of device pixels.
void TestMainWindow::screenScaleChangeRefitsTheScene()
{
    Program program;
    QVERIFY(program.show());
    QSignalSpy resized(program.mainWindow.scene(), &SceneWidget::resized);
    QScreen* screen = program.mainWindow.windowHandle()->screen();
    QVERIFY(screen != nullptr);
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    QTRY_COMPARE(resized.count(), 1);
}

void TestMainWindow::sceneWrapsTheBitmap()
{
    doppler::RasterSurface raster;
    SceneWidget scene;
    scene.resize(40, 30);
    scene.present(raster, std::nullopt); // all of it

    // A bitmap that could not be had shows plain white.
    QImage shown = scene.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(39, 29), qRgb(255, 255, 255));

    const QSize size = scene.deviceSize();
    QVERIFY(raster.setSize(size.width(), size.height()));
    raster.fillRect(doppler::Rect{0, 0, size.width(), size.height()});
    raster.halfCircle(15, 15, 5);
    // No copy: the scene paints the bitmap's own pixels.
    QCOMPARE(scene.shownImage().constBits(), reinterpret_cast<const uchar*>(raster.pixels()));
    QCOMPARE(scene.shownImage().format(), QImage::Format_RGB32);
    QCOMPARE(scene.shownImage().devicePixelRatio(), scene.devicePixelRatioF());
    shown = scene.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.pixel(15, 10), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(15, 11), qRgb(255, 255, 255));

    // Pixels elsewhere at the same size, as after a refit that moved the buffer: wrapped again,
    // not the old buffer shown.
    doppler::RasterSurface other;
    QVERIFY(other.setSize(size.width(), size.height()));
    other.fillRect(doppler::Rect{0, 0, size.width(), size.height()});
    scene.present(other, std::nullopt);
    QCOMPARE(scene.shownImage().constBits(), reinterpret_cast<const uchar*>(other.pixels()));
    shown = scene.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(15, 10), qRgb(255, 255, 255));
}

void TestMainWindow::bitmapSmallerInOneDirection_data()
{
    QTest::addColumn<int>("narrower"); // device pixels short of the widget
    QTest::addColumn<int>("shorter");
    QTest::newRow("one pixel narrower") << 1 << 0;
    QTest::newRow("three pixels narrower") << 3 << 0;
    QTest::newRow("one pixel shorter") << 0 << 1;
    QTest::newRow("three pixels shorter") << 0 << 3;
    QTest::newRow("narrower and shorter") << 2 << 3;
}

// Until a refit the bitmap may fall short of the widget: every pixel it has shows, white beyond
// it, in whole device pixels at any scale.
void TestMainWindow::bitmapSmallerInOneDirection()
{
    QFETCH(int, narrower);
    QFETCH(int, shorter);
    doppler::RasterSurface raster;
    SceneWidget scene;
    scene.resize(49, 34);
    scene.present(raster, std::nullopt); // all of it
    const QSize device = scene.deviceSize();
    const QSize size(device.width() - narrower, device.height() - shorter);
    QVERIFY(raster.setSize(size.width(), size.height()));
    // Black all over, as no frame is.
    doppler::Picture black{size.width(), size.height(),
                           std::vector<std::uint32_t>(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()), doppler::Black)};
    raster.copyPicture(0, 0, black);

    const QImage shown = scene.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), device);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const bool inBitmap = x < size.width() && y < size.height();
            if (shown.pixel(x, y) != (inBitmap ? qRgb(0, 0, 0) : qRgb(255, 255, 255)))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) of a %3 × %4 bitmap in %5 × %6 is %7")
                                     .arg(x).arg(y).arg(size.width()).arg(size.height())
                                     .arg(device.width()).arg(device.height()).arg(shown.pixel(x, y), 8, 16)));
        }
}

void TestMainWindow::exitEndsTheEventLoop()
{
    Program program;
    MainWindow& mainWindow = program.mainWindow;
    QVERIFY(program.show());
    controlsOf(mainWindow).startAction->trigger();
    // Exit from inside the running event loop, as a click would: the loop ends with code 0, not
    // only the window hides (a timeout ends it with 1).
    QEventLoop loop;
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { controlsOf(mainWindow).exitAction->trigger(); });
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    timeout.start(20000);
    QCOMPARE(loop.exec(), 0);
    QVERIFY(!mainWindow.isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
