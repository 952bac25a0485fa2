// The main window: builds its parts under their given names, binds every event to a frame cycle or a
// command, and switches the commands between the Stopped and Running states.
#include "mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>

#include "conversions.h"
#include "duckpictures.h"
#include "optionsrule.h"
#include "quotedtext.h"
#include "ratiotext.h"
#include "scenewidget.h"
#include "optionsdialog.h"
#include "toolbarstyle.h"

namespace {

// Off unless QT_LOGGING_RULES="doppler.ticks.debug=true": then each timer tick prints its monotonic
// time in nanoseconds to stderr, so that bench/timing can measure the tick period.
Q_LOGGING_CATEGORY(lcTicks, "doppler.ticks", QtWarningMsg)

constexpr int DesignedLeft = 228;
constexpr int DesignedTop = 160;
// The frame rate the status bar shows at start, and the timer runs at from the start.
constexpr std::int32_t StartFrameRate = 16;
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

// A toolbar button shows one action at a time: any other action it held would turn into a
// drop-down menu on the button.
void giveAction(QToolButton* button, QAction* action)
{
    QAction* previous = button->defaultAction();
    button->setDefaultAction(action);
    if (previous != nullptr && previous != action)
        button->removeAction(previous);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Doppler Effect"));

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setTimerType(Qt::PreciseTimer); // 62 ms must mean 62 ms, not a coarse 5 % either way
    connect(timer, &QTimer::timeout, this, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    });
    connect(timer, &QTimer::timeout, this, &MainWindow::tick);

    // The scene is the whole client area; the bars lie over its strips rather than beside it.
    sceneArea = new SceneWidget(this);
    sceneArea->setObjectName(QStringLiteral("scene"));
    setCentralWidget(sceneArea);

    buildActions();
    buildToolBar();
    buildMenus();
    buildStatusBar();
    sceneArea->setBars(toolBar, ToolBarHeight, statusPanelBar, StatusBarHeight);
    connect(sceneArea, &SceneWidget::resized, this, &MainWindow::resizeScene);
    connect(sceneArea, &SceneWidget::paintRequested, this, &MainWindow::paintScene);

    reporter = std::make_unique<MessageBoxErrorReporter>(this);

    move(DesignedLeft, DesignedTop);
    resize(ClientWidth, ClientHeight + mainMenu->heightForWidth(ClientWidth));
    // Lay out now, so that FormCreate sizes the bitmap to the designed client area.
    layout()->activate();

    createScene();
}

MainWindow::~MainWindow()
{
    destroyScene();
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

void MainWindow::setOptionDialog(OptionsDialog* dialog)
{
    options = dialog;
}

// One recipe for every command: caption, hint, icon and handler; no keyboard shortcuts.
void MainWindow::buildActions()
{
    const auto makeAction = [this](const QString& name, const QString& caption, const QString& hint, int icon,
                                   void (MainWindow::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        if (!hint.isEmpty())
            action->setToolTip(hint); // hints are tooltips only: a status tip would hide the panels
        if (icon >= 0)
            action->setIcon(imageListIcon(icon));
        // Assistive technology can press a menu item or a button behind the modal options dialog:
        // a command that arrives while it is open does nothing.
        connect(action, &QAction::triggered, this, [this, handler] {
            if (!optionsOpen)
                (this->*handler)();
        });
        return action;
    };
    startAction = makeAction(QStringLiteral("startAction"), QStringLiteral("スタート"), QStringLiteral("スタート"), 0,
                             &MainWindow::start);
    stepAction = makeAction(QStringLiteral("stepAction"), QStringLiteral("１コマ進む"),
                                 QStringLiteral("１コマ進む"), 2, &MainWindow::stepOnce);
    resetAction = makeAction(QStringLiteral("resetAction"), QStringLiteral("リセット"), QStringLiteral("リセット"), 3,
                             &MainWindow::reset);
    pauseAction = makeAction(QStringLiteral("pauseAction"), QStringLiteral("一時停止"), QStringLiteral("一時停止"), 1,
                             &MainWindow::pause);
    // Its own caption "設定(&O)" would show nowhere: the menu item's "設定(&O)..." is what shows.
    optionsAction = makeAction(QStringLiteral("optionsAction"), QStringLiteral("設定(&O)..."), QStringLiteral("設定"), 4,
                              &MainWindow::openOptions);
    exitAction = makeAction(QStringLiteral("exitAction"), QStringLiteral("終了(&X)"), QString(), -1,
                            &MainWindow::exitProgram);
}

void MainWindow::buildMenus()
{
    mainMenu = new QMenuBar(this);
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    // Always inside the window, so that the client area is the same everywhere.
    mainMenu->setNativeMenuBar(false);
    setMenuBar(mainMenu);

    settingsMenu = mainMenu->addMenu(QStringLiteral("設定(&O)"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    settingsMenu->addAction(optionsAction);
    settingsSeparator = settingsMenu->addSeparator();
    settingsSeparator->setObjectName(QStringLiteral("settingsSeparator"));
    settingsMenu->addAction(exitAction);

    actionMenu = mainMenu->addMenu(QStringLiteral("アクション(&A)"));
    actionMenu->setObjectName(QStringLiteral("actionMenu"));
    actionMenu->addAction(startAction);
    actionMenu->addAction(pauseAction);
    actionMenu->addAction(stepAction);
    actionSeparator = actionMenu->addSeparator();
    actionSeparator->setObjectName(QStringLiteral("actionSeparator"));
    actionMenu->addAction(resetAction);
}

void MainWindow::buildToolBar()
{
    toolBar = new QToolBar(sceneArea);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    auto* style = new ToolbarStyle;
    style->setParent(toolBar);
    toolBar->setStyle(style);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(IconSize);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContentsMargins(0, ToolbarStyle::TopEdge, 0, 0);
    toolBar->setAutoFillBackground(true);

    const auto addButton = [this](const QString& name, QAction* action) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(name);
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(ButtonSize);
        toolBar->addWidget(button);
        return button;
    };
    const auto addSeparator = [this, style](const QString& name) {
        QWidget* separator = toolBar->widgetForAction(toolBar->addSeparator());
        separator->setObjectName(name);
        separator->setStyle(style); // it measures itself with its own style
        return separator;
    };
    resetButton = addButton(QStringLiteral("resetButton"), resetAction);
    resetSeparator = addSeparator(QStringLiteral("resetSeparator"));
    startPauseButton = addButton(QStringLiteral("startPauseButton"), startAction);
    stepButton = addButton(QStringLiteral("stepButton"), stepAction);
    stepSeparator = addSeparator(QStringLiteral("stepSeparator"));
    optionsButton = addButton(QStringLiteral("optionsButton"), optionsAction);
}

void MainWindow::buildStatusBar()
{
    statusPanelBar = new QStatusBar(sceneArea);
    statusPanelBar->setObjectName(QStringLiteral("statusBar"));
    statusPanelBar->setSizeGripEnabled(false);
    statusPanelBar->setAutoFillBackground(true);
    // Placed by hand: the status bar's own layout would indent its items.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const PanelLayout& panel = PanelLayouts[i];
        auto* label = new QLabel(statusPanelBar);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        label->setGeometry(panel.left, 0, panel.width, StatusBarHeight);
        label->setAlignment(panel.alignment | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        panels[i] = label;
    }
    new LastPanelFollower(statusPanelBar, panels.back());
    panels[0]->setText(QStringLiteral("音源の速さ（音速=1）"));
    panels[2]->setText(QStringLiteral("表示の速さ（コマ/秒）"));
}

void MainWindow::createScene()
{
    timer->stop();
    bitmap = std::make_unique<doppler::RasterSurface>();
    // Frames are drawn through the tracker, so that clearing and showing touch only what changed.
    bitmapDamage = std::make_unique<DamageTracker>(*bitmap);
    composer.setBitmap(bitmapDamage.get());
    sceneArea->setRaster(bitmap.get());
    sceneArea->setDamageTracker(bitmapDamage.get());
    fitBitmapToClient();
    doppler::Picture duckPic1 = loadPictureResource(QStringLiteral("Bitmap_1"));
    doppler::Picture duckPic2 = loadPictureResource(QStringLiteral("Bitmap_2"));
    composer.setPictures(std::move(duckPic1), std::move(duckPic2));
    composer.state().initialise();
    panels[1]->setText(ratioText(composer.state().speedRatio));
    panels[3]->setText(QString::number(StartFrameRate));
    timer->setInterval(static_cast<int>(doppler::intervalForFrameRate(StartFrameRate)));
}

void MainWindow::destroyScene()
{
    timer->stop();
    composer.setPictures({}, {});
    composer.setBitmap(nullptr);
    sceneArea->setRaster(nullptr);
    sceneArea->setDamageTracker(nullptr);
    bitmapDamage.reset();
    bitmap.reset();
}

void MainWindow::paintScene()
{
    composer.paintCycle(*sceneArea);
}

void MainWindow::resizeScene()
{
    const QSize size = sceneArea->deviceSize();
    composer.resizeCycle(size.width(), size.height(), *sceneArea);
}

void MainWindow::fitBitmapToClient()
{
    // The bitmap is in device pixels, so wave fronts stay one pixel wide at any scale.
    const QSize size = sceneArea->deviceSize();
    composer.fitBitmapToClient(size.width(), size.height());
}

void MainWindow::resetAnimation()
{
    timer->stop();
    composer.resetCycle(*sceneArea);
}

void MainWindow::tick()
{
    composer.stepCycle(*sceneArea);
}

// Running offers only pause and exit; Stopped offers every command. Pause and exit stay enabled.
void MainWindow::enableCommandsFor(bool isRunning)
{
    startAction->setEnabled(!isRunning);
    optionsAction->setEnabled(!isRunning);
    resetAction->setEnabled(!isRunning);
    stepAction->setEnabled(!isRunning);
}

// The button takes its new action before the old one is disabled, and after the new one is
// enabled, so it never shows a disabled command.
void MainWindow::start()
{
    running = true;
    giveAction(startPauseButton, pauseAction);
    enableCommandsFor(running);
    timer->start();
}

void MainWindow::pause()
{
    running = false;
    timer->stop();
    enableCommandsFor(running);
    giveAction(startPauseButton, startAction);
}

void MainWindow::stepOnce()
{
    tick();
}

void MainWindow::reset()
{
    resetAnimation();
}

void MainWindow::openOptions()
{
    resetAnimation();
    optionsOpen = true;
    const int result = options->exec();
    optionsOpen = false;
    if (result != OptionsDialog::OkResult)
        return;
    const std::string frameRateText = options->frameRateEdit->text().toStdString();
    const doppler::OptionsOutcome outcome
        = doppler::applyOptionsRule(options->speedSlider->value(), options->speedSlider->maximum(),
                                    frameRateText, composer.state().waveSpeed);
    if (!outcome.accepted) {
        // The text as the message quotes it: a lone surrogate does not survive the way to UTF-8.
        const QString message = QString::fromStdString(outcome.error) + QLatin1Char('.');
        reporter->showError(withTextQuoted(message, QString::fromStdString(frameRateText)));
        return;
    }
    doppler::applyAcceptedOptions(composer.state(), *outcome.accepted);
    timer->setInterval(static_cast<int>(outcome.accepted->timerIntervalMs));
    panels[1]->setText(ratioText(composer.state().speedRatio));
    panels[3]->setText(options->frameRateEdit->text());
}

void MainWindow::exitProgram()
{
    close();
}
