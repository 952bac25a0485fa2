// The main window: builds its parts, forwards each command, tick and resize to the animation, and
// shows what the animation says: its frames, which commands are enabled, the status texts.
#include "mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>

#include "duckpictures.h"
#include "quotedtext.h"
#include "ratiotext.h"
#include "optionsdialog.h"
#include "scenewidget.h"
#include "screenfit.h"
#include "toolbarstyle.h"

namespace {

// Off unless QT_LOGGING_RULES="doppler.ticks.debug=true": then each timer tick prints its monotonic
// time in nanoseconds to stderr, so that bench/timing can measure the tick period.
Q_LOGGING_CATEGORY(lcTicks, "doppler.ticks", QtWarningMsg)

constexpr int DesignedLeft = 228;
constexpr int DesignedTop = 160;
constexpr QSize ButtonSize(23, 24);
constexpr QSize IconSize(16, 16);

// The image list: index → icon, each with a double-size version for high-DPI screens.
QIcon imageListIcon(int index)
{
    static const char* const names[] = {"play", "pause", "stepforward", "backtostart", "options"};
    const QString base = QStringLiteral(":/icons/%1").arg(QLatin1String(names[index]));
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"), IconSize);
    icon.addFile(base + QStringLiteral("@2x.png"), IconSize * 2);
    return icon;
}

struct PanelLayout {
    int left;
    int width;
    Qt::Alignment alignment;
};
constexpr std::array<PanelLayout, 4> PanelLayouts{{
    {0, 150, Qt::AlignLeft},
    {150, 75, Qt::AlignHCenter},
    {225, 120, Qt::AlignLeft},
    {345, 75, Qt::AlignHCenter}, // its designed width shows nowhere: it runs to the bar's end
}};

// As the original platform draws a status bar, its last panel takes the rest of the bar, however
// wide the window is made.
class LastPanelFollower final : public QObject {
public:
    LastPanelFollower(QStatusBar* bar, QLabel* lastPanel)
        : QObject(bar)
        , panel(lastPanel)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const int left = PanelLayouts.back().left;
            const int barWidth = static_cast<QWidget*>(watched)->width();
            panel->setGeometry(left, 0, std::max(0, barWidth - left), panel->height());
        }
        return false;
    }

private:
    QLabel* panel;
};

// One recipe for every command: caption, hint, icon and what it does for a screen reader; no
// keyboard shortcuts.
struct CommandLook {
    const char* objectName;
    const char* caption;
    const char* hint;
    int icon;                // in the image list; -1 for none
    const char* description; // for screen readers
};
constexpr std::array<CommandLook, 6> CommandLooks{{
    {"startAction", "スタート", "スタート", 0, "アニメーションを始めます"},
    {"pauseAction", "一時停止", "一時停止", 1, "アニメーションを一時停止します"},
    {"stepAction", "１コマ進む", "１コマ進む", 2, "アニメーションを1コマだけ進めます"},
    {"resetAction", "リセット", "リセット", 3, "最初のコマに戻します"},
    // Its own caption "設定(&O)" would show nowhere: the menu item's "設定(&O)..." is what shows.
    {"optionsAction", "設定(&O)...", "設定", 4, "音源の速さと表示の速さを設定します"},
    {"exitAction", "終了(&X)", "", -1, "プログラムを終了します"},
}};

std::size_t indexOf(doppler::Command command)
{
    return static_cast<std::size_t>(command);
}

QString commandDescription(doppler::Command command)
{
    return QString::fromUtf8(CommandLooks[indexOf(command)].description);
}

// A toolbar button shows one action at a time: any other action it held would turn into a
// drop-down menu on the button. Its description follows the action.
void giveAction(QToolButton* button, QAction* action, doppler::Command command)
{
    QAction* previous = button->defaultAction();
    button->setDefaultAction(action);
    if (previous != nullptr && previous != action)
        button->removeAction(previous);
    button->setAccessibleDescription(commandDescription(command));
}

void describe(QWidget* widget, const QString& name, const QString& description)
{
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Doppler Effect"));
    setAccessibleDescription(QStringLiteral("ドップラー効果のアニメーションの画面"));

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setTimerType(Qt::PreciseTimer); // 62 ms must mean 62 ms, not a coarse 5 % either way
    connect(timer, &QTimer::timeout, this, [this] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        animation->tick();
    });

    // The scene is the whole client area; the bars lie over its strips rather than beside it.
    sceneArea = new SceneWidget(this);
    sceneArea->setObjectName(QStringLiteral("scene"));
    setCentralWidget(sceneArea);

    buildActions();
    buildToolBar();
    buildMenus();
    buildStatusBar();
    sceneArea->setBars(toolBar, ToolBarHeight, panels[0]->parentWidget(), StatusBarHeight);
    // The toolbar lies over the scene, outside any layout that could unfold its overflow button:
    // the window is never made narrower than its buttons, so it never hides one.
    sceneArea->setMinimumWidth(toolBar->sizeHint().width());

    reporter = std::make_unique<MessageBoxErrorReporter>(this);

    move(DesignedLeft, DesignedTop);
    resize(ClientWidth, ClientHeight + menuBar()->heightForWidth(ClientWidth));
    // Lay out now, so that the bitmap starts at the designed client area.
    layout()->activate();

    // The bitmap is in device pixels, so wave fronts stay one pixel wide at any scale. The animation
    // shows its first frame and the controls' state as it is made.
    const QSize device = sceneArea->deviceSize();
    animation = std::make_unique<doppler::Animation>(device.width(), device.height(),
                                                     loadPictureResource(QStringLiteral("Bitmap_1")),
                                                     loadPictureResource(QStringLiteral("Bitmap_2")),
                                                     static_cast<doppler::AnimationView&>(*this), decimalSeparator());
    // The frame is composed again when the window first takes its size on the screen.
    connect(sceneArea, &SceneWidget::resized, this, [this] {
        const QSize size = sceneArea->deviceSize();
        animation->resize(size.width(), size.height());
    });
    // Showing touches only what changed, so the animation hears of paints the window system asked for.
    connect(sceneArea, &SceneWidget::painted, this, [this] { animation->noteFrameShown(); });

    // Hidden until the options command; it keeps its values in the animation between openings.
    optionsDialog = new OptionsDialog(animation->options(), this);
    connect(optionsDialog, &QDialog::finished, this, &MainWindow::optionsDialogFinished);
}

MainWindow::~MainWindow()
{
    // The scene must not paint a bitmap that is gone.
    sceneArea->hideBitmap();
    disconnect(sceneArea, &SceneWidget::painted, this, nullptr);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // At its designed place when it first shows, unless that is partly off the screen.
    if (!shownBefore)
        keepOnScreen(*this);
    shownBefore = true;
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Qt ends the loop after the last window closes through a posted event, which any window shown
    // before it is handled cancels: a menu opened by a key typed right after 終了 kept the program
    // running without its window. The main window closing ends the program, whatever opens next.
    if (event->isAccepted())
        QCoreApplication::exit(0);
}

void MainWindow::setErrorReporter(std::unique_ptr<ErrorReporter> replacement)
{
    reporter = std::move(replacement);
}

void MainWindow::buildActions()
{
    using doppler::Command;
    const auto run = [this](Command command) {
        switch (command) {
        case Command::Start:
            return animation->start();
        case Command::Pause:
            return animation->pause();
        case Command::Step:
            return animation->step();
        case Command::Reset:
            return animation->reset();
        case Command::Options:
            return runOptionsDialog();
        case Command::Exit:
            if (animation->exit())
                close();
            return;
        }
    };
    for (const Command command : {Command::Start, Command::Pause, Command::Step, Command::Reset, Command::Options,
                                  Command::Exit}) {
        const CommandLook& look = CommandLooks[indexOf(command)];
        auto* action = new QAction(QString::fromUtf8(look.caption), this);
        action->setObjectName(QLatin1String(look.objectName));
        // Hints are tooltips only: a status tip would hide the panels.
        action->setToolTip(QString::fromUtf8(look.hint));
        if (look.icon >= 0)
            action->setIcon(imageListIcon(look.icon));
        connect(action, &QAction::triggered, this, [run, command] { run(command); });
        commandActions[indexOf(command)] = action;
    }
}

void MainWindow::buildMenus()
{
    using doppler::Command;
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mainMenu"));
    // Always inside the window, so that the client area is the same everywhere.
    bar->setNativeMenuBar(false);
    describe(bar, QStringLiteral("メニュー"), QStringLiteral("設定とアクションのメニュー"));
    setMenuBar(bar);

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("設定(&O)"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    describe(settingsMenu, QStringLiteral("設定"), QStringLiteral("設定と終了"));
    settingsMenu->addAction(commandActions[indexOf(Command::Options)]);
    settingsMenu->addSeparator()->setObjectName(QStringLiteral("settingsSeparator"));
    settingsMenu->addAction(commandActions[indexOf(Command::Exit)]);

    QMenu* actionMenu = bar->addMenu(QStringLiteral("アクション(&A)"));
    actionMenu->setObjectName(QStringLiteral("actionMenu"));
    describe(actionMenu, QStringLiteral("アクション"), QStringLiteral("アニメーションの操作"));
    actionMenu->addAction(commandActions[indexOf(Command::Start)]);
    actionMenu->addAction(commandActions[indexOf(Command::Pause)]);
    actionMenu->addAction(commandActions[indexOf(Command::Step)]);
    actionMenu->addSeparator()->setObjectName(QStringLiteral("actionSeparator"));
    actionMenu->addAction(commandActions[indexOf(Command::Reset)]);
}

void MainWindow::buildToolBar()
{
    using doppler::Command;
    toolBar = new QToolBar(sceneArea);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    describe(toolBar, QStringLiteral("ツールバー"), QStringLiteral("アニメーションを操作するボタン"));
    auto* style = new ToolbarStyle;
    style->setParent(toolBar);
    toolBar->setStyle(style);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(IconSize);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContentsMargins(0, ToolbarStyle::TopEdge, 0, 0);
    toolBar->setAutoFillBackground(true);

    const auto addButton = [this](const QString& name, Command command) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(name);
        giveAction(button, commandActions[indexOf(command)], command);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(ButtonSize);
        toolBar->addWidget(button);
        return button;
    };
    const auto addSeparator = [this, style](const QString& name) {
        QWidget* separator = toolBar->widgetForAction(toolBar->addSeparator());
        separator->setObjectName(name);
        separator->setStyle(style); // it measures itself with its own style
    };
    addButton(QStringLiteral("resetButton"), Command::Reset);
    addSeparator(QStringLiteral("resetSeparator"));
    startPauseButton = addButton(QStringLiteral("startPauseButton"), Command::Start);
    addButton(QStringLiteral("stepButton"), Command::Step);
    addSeparator(QStringLiteral("stepSeparator"));
    // The action's caption carries the menu's mnemonic and ellipsis.
    addButton(QStringLiteral("optionsButton"), Command::Options)->setAccessibleName(QStringLiteral("設定"));
    // Qt's overflow button, hidden while the toolbar is wide enough for its buttons.
    if (auto* extension = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        describe(extension, QStringLiteral("ほかのボタン"), QStringLiteral("入りきらないボタンを表示します"));
}

void MainWindow::buildStatusBar()
{
    auto* bar = new QStatusBar(sceneArea);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    bar->setAutoFillBackground(true);
    describe(bar, QStringLiteral("ステータスバー"), QStringLiteral("音源の速さと表示の速さ"));
    // The panels keep their texts as names; the descriptions say what the values measure.
    const std::array<QString, 4> descriptions{QStringLiteral("右の欄の見出し"), QStringLiteral("音源の速さ。音速を1とした倍率"),
                                              QStringLiteral("右の欄の見出し"), QStringLiteral("表示の速さ。1秒あたりのコマ数")};
    // Placed by hand: the status bar's own layout would indent its items.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const PanelLayout& panel = PanelLayouts[i];
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        label->setGeometry(panel.left, 0, panel.width, StatusBarHeight);
        label->setAlignment(panel.alignment | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        label->setAccessibleDescription(descriptions[i]);
        panels[i] = label;
    }
    new LastPanelFollower(bar, panels.back());
    panels[0]->setText(QStringLiteral("音源の速さ（音速=1）"));
    panels[2]->setText(QStringLiteral("表示の速さ（コマ/秒）"));
}

void MainWindow::present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed)
{
    sceneArea->present(bitmap, changed);
}

void MainWindow::sceneChanged(const doppler::SimulationState& scene)
{
    shownState = scene;
}

// The button takes its new action after that action is enabled and before the old one is
// disabled, so it never shows a disabled command.
void MainWindow::controlsChanged(const doppler::ControlsState& controls)
{
    using doppler::Command;
    for (std::size_t i = 0; i < commandActions.size(); ++i) {
        if (controls.enabled[i])
            commandActions[i]->setEnabled(true);
    }
    running = controls.running;
    const Command shown = running ? Command::Pause : Command::Start;
    if (startPauseButton->defaultAction() != commandActions[indexOf(shown)])
        giveAction(startPauseButton, commandActions[indexOf(shown)], shown);
    for (std::size_t i = 0; i < commandActions.size(); ++i) {
        if (!controls.enabled[i])
            commandActions[i]->setEnabled(false);
    }

    timer->setInterval(static_cast<int>(controls.timerIntervalMs));
    if (!running)
        timer->stop();
    else if (!timer->isActive())
        timer->start();

    panels[1]->setText(QString::fromStdString(controls.ratioText));
    panels[3]->setText(QString::fromStdString(controls.frameRateText));
}

// The dialog opens and the command returns: whoever pressed it, a screen reader included, is not
// kept waiting while the user answers. The dialog is modal to this window.
void MainWindow::runOptionsDialog()
{
    if (animation->openOptions())
        optionsDialog->open();
}

void MainWindow::optionsDialogFinished(int result)
{
    if (result != OptionsDialog::OkResult)
        animation->cancelOptions();
    else
        animation->acceptOptions();
}

void MainWindow::showError(const doppler::RejectedOptions& error)
{
    const QString message = error.quotedText
        ? withTextQuoted(QString::fromStdString(error.before), QString::fromStdString(*error.quotedText),
                         QString::fromStdString(error.after))
        : QString::fromStdString(error.before);
    reporter->showError(message, [this] { animation->dismissError(); });
}
