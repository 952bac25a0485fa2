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

#include "definedcontrol.h"
#include "duckpictures.h"
#include "ratiotext.h"
#include "optionsdialog.h"
#include "scenewidget.h"
#include "screenfit.h"
#include "toolbarstyle.h"
#include "windowdefinition.h"

namespace {

// Off unless QT_LOGGING_RULES="doppler.ticks.debug=true": then each timer tick prints its monotonic
// time in nanoseconds to stderr, so that bench/timing can measure the tick period.
Q_LOGGING_CATEGORY(lcTicks, "doppler.ticks", QtWarningMsg)

namespace ui = doppler::ui;

// Each icon with its double-size version for high-DPI screens.
QIcon toolIcon(std::string_view name)
{
    const QString base = QStringLiteral(":/icons/") + definedText(name);
    const QSize size(ui::ToolIconSize, ui::ToolIconSize);
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"), size);
    icon.addFile(base + QStringLiteral("@2x.png"), size * 2);
    return icon;
}

QRect designedRect(const ui::Box& box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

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
            const int left = panel->x();
            const int barWidth = static_cast<QWidget*>(watched)->width();
            panel->setGeometry(left, 0, std::max(0, barWidth - left), panel->height());
        }
        return false;
    }

private:
    QLabel* panel;
};

// A toolbar button shows one action at a time: any other action it held would turn into a
// drop-down menu on the button. Its description follows the action.
void giveAction(QToolButton* button, QAction* action, doppler::Command command)
{
    QAction* previous = button->defaultAction();
    button->setDefaultAction(action);
    if (previous != nullptr && previous != action)
        button->removeAction(previous);
    button->setAccessibleDescription(definedText(ui::actionFor(command).description));
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    describe(this, ui::MainWindow);
    setWindowTitle(definedText(ui::MainWindow.caption));

    setCentralWidget(sceneArea);
    // The toolbar lies over the scene, outside any layout that could unfold its overflow button:
    // the window is never made narrower than its buttons, so it never hides one.
    sceneArea->setMinimumWidth(toolBar->sizeHint().width());

    const QRect designed = designedRect(ui::MainWindow.box);
    move(designed.topLeft());
    resize(designed.width(), designed.height() + menus->heightForWidth(designed.width()));
    // Lay out now, so that the bitmap starts at the designed client area.
    layout()->activate();

    // The bitmap is in device pixels, so wave fronts stay one pixel wide at any scale. The animation
    // shows its first frame and the controls' state as it is made.
    const QSize device = sceneArea->deviceSize();
    animation = std::make_unique<doppler::Animation>(device.width(), device.height(), loadDuckPose(1), loadDuckPose(2),
                                                     static_cast<doppler::AnimationView&>(*this), decimalSeparator(),
                                                     graphemes);
    // The frame is composed again when the window first takes its size on the screen.
    connect(sceneArea, &SceneWidget::resized, this, [this] {
        const QSize size = sceneArea->deviceSize();
        animation->resize(size.width(), size.height());
    });
    // Showing touches only what changed, so the animation hears of paints the window system asked for.
    connect(sceneArea, &SceneWidget::painted, this, [this] { animation->noteFrameShown(); });
}

QTimer* MainWindow::makeTimer()
{
    auto* made = new QTimer(this);
    made->setObjectName(QStringLiteral("timer"));
    made->setTimerType(Qt::PreciseTimer); // 62 ms must mean 62 ms, not a coarse 5 % either way
    connect(made, &QTimer::timeout, this, [this] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        animation->tick();
    });
    return made;
}

// The scene is the whole client area; the bars lie over its strips rather than beside it.
SceneWidget* MainWindow::buildScene()
{
    auto* scene = new SceneWidget(toolBar, buildStatusBar(), this);
    scene->setObjectName(QLatin1String(ui::Scene.objectName));
    return scene;
}

// The dialog reports the user's changes to its values; the animation says what it shows.
OptionsDialog* MainWindow::buildOptionsDialog()
{
    auto* dialog = new OptionsDialog(this);
    connect(dialog, &QDialog::finished, this, &MainWindow::optionsDialogFinished);
    connect(dialog, &OptionsDialog::sliderMoved, this, [this](int position) { animation->moveSlider(position); });
    connect(dialog, &OptionsDialog::frameRateTyped, this,
            [this](const QString& typed) { animation->typeFrameRate(typed.toStdString()); });
    connect(dialog, &OptionsDialog::frameRateStepped, this, [this](int delta) { animation->stepFrameRate(delta); });
    return dialog;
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

std::vector<QAction*> MainWindow::buildActions()
{
    std::vector<QAction*> actions;
    for (std::size_t i = 0; i < ui::Actions.size(); ++i) {
        const ui::Control& look = ui::Actions[i].control;
        const auto command = static_cast<doppler::Command>(i);
        auto* action = new QAction(definedText(look.caption), this);
        action->setObjectName(QLatin1String(look.objectName));
        // Hints are tooltips only: a status tip would hide the panels.
        action->setToolTip(definedText(look.toolTip));
        if (!look.icon.empty())
            action->setIcon(toolIcon(look.icon));
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        actions.push_back(action);
    }
    return actions;
}

QMenuBar* MainWindow::buildMenus()
{
    auto* bar = new QMenuBar(this);
    describe(bar, ui::MenuBar);
    // Always inside the window, so that the client area is the same everywhere.
    bar->setNativeMenuBar(false);
    setMenuBar(bar);
    for (const ui::Menu& definition : ui::Menus) {
        QMenu* menu = bar->addMenu(definedText(definition.title.caption));
        describe(menu, definition.title);
        for (const ui::Slot& slot : definition.entries) {
            if (slot.isSeparator)
                menu->addSeparator()->setObjectName(QLatin1String(slot.objectName));
            else
                menu->addAction(commandActions[doppler::indexOf(slot.command)]);
        }
    }
    return bar;
}

QToolBar* MainWindow::buildToolBar()
{
    auto* bar = new QToolBar;
    describe(bar, ui::ToolBar);
    auto* style = new ToolbarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(ui::ToolIconSize, ui::ToolIconSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, ToolbarStyle::TopEdge, 0, 0);
    bar->setAutoFillBackground(true);

    for (const ui::Slot& slot : ui::ToolBarSlots) {
        if (slot.isSeparator) {
            QWidget* separator = bar->widgetForAction(bar->addSeparator());
            separator->setObjectName(QLatin1String(slot.objectName));
            separator->setStyle(style); // it measures itself with its own style
            toolButtons.push_back(nullptr);
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(slot.objectName));
        giveAction(button, commandActions[doppler::indexOf(slot.command)], slot.command);
        toolButtons.push_back(button);
        if (!slot.name.empty())
            button->setAccessibleName(definedText(slot.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(ui::ToolButtonWidth, ui::ToolButtonHeight);
        bar->addWidget(button);
    }
    // Qt's overflow button, hidden while the toolbar is wide enough for its buttons.
    if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        extension->setAccessibleName(definedText(ui::ToolBarOverflow.name));
        extension->setAccessibleDescription(definedText(ui::ToolBarOverflow.description));
    }
    return bar;
}

QWidget* MainWindow::buildStatusBar()
{
    auto* bar = new QStatusBar;
    describe(bar, ui::StatusBar);
    bar->setSizeGripEnabled(false);
    bar->setAutoFillBackground(true);
    // Placed by hand: the status bar's own layout would indent its items. The panels keep their
    // texts as names; the descriptions say what the values measure.
    for (const ui::StatusPanel& panel : ui::StatusPanels) {
        auto* label = new QLabel(bar);
        describe(label, panel.control);
        label->setGeometry(designedRect(panel.control.box));
        label->setAlignment((panel.alignment == ui::Alignment::Left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(ui::StatusPanelIndent);
        label->setText(definedText(panel.control.caption));
        if (panel.fillsRest)
            new LastPanelFollower(bar, label);
        panels.push_back(label);
    }
    return bar;
}

void MainWindow::present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed)
{
    sceneArea->present(bitmap, changed);
}

void MainWindow::sceneChanged(const doppler::SimulationState& scene)
{
    sceneArea->setShownState(scene);
}

const doppler::SimulationState& MainWindow::state() const
{
    return sceneArea->shownState();
}

// A button takes its new action after that action is enabled and before the old one is disabled,
// so it never shows a disabled command.
void MainWindow::controlsChanged(const doppler::ControlsState& controls)
{
    for (std::size_t i = 0; i < commandActions.size(); ++i) {
        if (controls.enabled[i])
            commandActions[i]->setEnabled(true);
    }
    for (std::size_t i = 0; i < toolButtons.size() && i < controls.toolBarCommands.size(); ++i) {
        const doppler::Command shown = controls.toolBarCommands[i];
        QAction* action = commandActions[doppler::indexOf(shown)];
        if (toolButtons[i] != nullptr && toolButtons[i]->defaultAction() != action)
            giveAction(toolButtons[i], action, shown);
    }
    for (std::size_t i = 0; i < commandActions.size(); ++i) {
        if (!controls.enabled[i])
            commandActions[i]->setEnabled(false);
    }

    timer->setInterval(static_cast<int>(controls.timerIntervalMs));
    if (!controls.running)
        timer->stop();
    else if (!timer->isActive())
        timer->start();

    for (std::size_t i = 0; i < panels.size() && i < controls.panelTexts.size(); ++i)
        panels[i]->setText(QString::fromStdString(controls.panelTexts[i]));
    optionsDialog->showValues(controls.dialogValues);
}

// What the definition marks an action's kind to ask of the window, once the animation has said yes.
// The dialog opens and the command returns: whoever pressed it, a screen reader included, is not
// kept waiting while the user answers. The dialog is modal to this window.
void MainWindow::runCommand(doppler::Command command)
{
    const ui::ActionKind kind = ui::kindOf(command);
    // The ratio texts follow the locale as the dialog opens.
    if (kind == ui::ActionKind::OpensDialog)
        animation->setDecimalSeparator(decimalSeparator());
    if (!animation->run(command))
        return;
    if (kind == ui::ActionKind::OpensDialog)
        optionsDialog->open();
    else if (kind == ui::ActionKind::EndsProgram)
        close();
}

void MainWindow::optionsDialogFinished(int result)
{
    if (result != QDialog::Accepted)
        animation->cancelOptions();
    else
        animation->acceptOptions();
}

void MainWindow::showError(const doppler::RejectedOptions& error)
{
    // The typed text in an isolate of its own (first strong … pop), so that its direction does
    // not run into the message's.
    QString message = QString::fromStdString(error.before);
    if (error.quotedText)
        message += QChar(u'\u2068') + QString::fromStdString(error.shownText) + QChar(u'\u2069')
            + QString::fromStdString(error.after);
    reporter->showError(message, [this] { animation->dismissError(); });
}
