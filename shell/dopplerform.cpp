// The main window: builds its parts under their given names, binds every event to a frame cycle or a
// command, and switches the commands between the Stopped and Running states.
#include "dopplerform.h"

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
#include "setunit.h"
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
QIcon ImageListIcon(int index)
{
    static const char* const names[] = {"play", "pause", "stepforward", "backtostart", "options"};
    const QString base = QStringLiteral(":/icons/%1").arg(QLatin1String(names[index]));
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"), IconSize);
    icon.addFile(base + QStringLiteral("@2x.png"), IconSize * 2);
    return icon;
}

struct PanelLayout {
    int Left;
    int Width;
    Qt::Alignment Alignment;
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
    LastPanelFollower(QStatusBar* bar, QLabel* panel)
        : QObject(bar)
        , Panel(panel)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const int left = PanelLayouts.back().Left;
            const int barWidth = static_cast<QWidget*>(watched)->width();
            Panel->setGeometry(left, 0, std::max(0, barWidth - left), Panel->height());
        }
        return false;
    }

private:
    QLabel* Panel;
};

// A toolbar button shows one action at a time: any other action it held would turn into a
// drop-down menu on the button.
void GiveAction(QToolButton* button, QAction* action)
{
    QAction* previous = button->defaultAction();
    button->setDefaultAction(action);
    if (previous != nullptr && previous != action)
        button->removeAction(previous);
}

} // namespace

TDopplerForm::TDopplerForm(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Doppler Effect"));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setTimerType(Qt::PreciseTimer); // 62 ms must mean 62 ms, not a coarse 5 % either way
    connect(Timer, &QTimer::timeout, this, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        qCDebug(lcTicks).noquote() << "tick" << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    });
    connect(Timer, &QTimer::timeout, this, &TDopplerForm::TimerTimer);

    // The scene is the whole client area; the bars lie over its strips rather than beside it.
    SceneArea = new SceneWidget(this);
    SceneArea->setObjectName(QStringLiteral("Scene"));
    setCentralWidget(SceneArea);

    BuildActions();
    BuildToolBar();
    BuildMenus();
    BuildStatusBar();
    SceneArea->SetBars(ToolBar1, ToolBarHeight, StatusBar, StatusBarHeight);
    connect(SceneArea, &SceneWidget::Resized, this, &TDopplerForm::FormResize);
    connect(SceneArea, &SceneWidget::PaintRequested, this, &TDopplerForm::FormPaint);

    Reporter = std::make_unique<MessageBoxErrorReporter>(this);

    move(DesignedLeft, DesignedTop);
    resize(ClientWidth, ClientHeight + MainMenu1->heightForWidth(ClientWidth));
    // Lay out now, so that FormCreate sizes the bitmap to the designed client area.
    layout()->activate();

    FormCreate();
}

TDopplerForm::~TDopplerForm()
{
    FormDestroy();
}

void TDopplerForm::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Qt ends the loop after the last window closes through a posted event, which any window shown
    // before it is handled cancels: a menu opened by a key typed right after 終了 kept the program
    // running without its window. The main window closing ends the program, whatever opens next.
    if (event->isAccepted())
        QCoreApplication::exit(0);
}

void TDopplerForm::SetErrorReporter(std::unique_ptr<ErrorReporter> reporter)
{
    Reporter = std::move(reporter);
}

void TDopplerForm::SetOptionDialog(TOptionDialog* dialog)
{
    Options = dialog;
}

// One recipe for every command: caption, hint, icon and handler; no keyboard shortcuts.
void TDopplerForm::BuildActions()
{
    const auto makeAction = [this](const QString& name, const QString& caption, const QString& hint, int icon,
                                   void (TDopplerForm::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        if (!hint.isEmpty())
            action->setToolTip(hint); // hints are tooltips only: a status tip would hide the panels
        if (icon >= 0)
            action->setIcon(ImageListIcon(icon));
        // Assistive technology can press a menu item or a button behind the modal options dialog:
        // a command that arrives while it is open does nothing.
        connect(action, &QAction::triggered, this, [this, handler] {
            if (!OptionsOpen)
                (this->*handler)();
        });
        return action;
    };
    StartAction = makeAction(QStringLiteral("StartAction"), QStringLiteral("スタート"), QStringLiteral("スタート"), 0,
                             &TDopplerForm::StartActionExecute);
    NextFrameAction = makeAction(QStringLiteral("NextFrameAction"), QStringLiteral("１コマ進む"),
                                 QStringLiteral("１コマ進む"), 2, &TDopplerForm::NextFrameActionExecute);
    ResetAction = makeAction(QStringLiteral("ResetAction"), QStringLiteral("リセット"), QStringLiteral("リセット"), 3,
                             &TDopplerForm::ResetActionExecute);
    PouseAction = makeAction(QStringLiteral("PouseAction"), QStringLiteral("一時停止"), QStringLiteral("一時停止"), 1,
                             &TDopplerForm::PouseActionExecute);
    // Its own caption "設定(&O)" would show nowhere: the menu item's "設定(&O)..." is what shows.
    OptionAction = makeAction(QStringLiteral("OptionAction"), QStringLiteral("設定(&O)..."), QStringLiteral("設定"), 4,
                              &TDopplerForm::OptionActionExecute);
    ExitAction = makeAction(QStringLiteral("ExitAction"), QStringLiteral("終了(&X)"), QString(), -1,
                            &TDopplerForm::ExitActionExecute);
}

void TDopplerForm::BuildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Always inside the window, so that the client area is the same everywhere.
    MainMenu1->setNativeMenuBar(false);
    setMenuBar(MainMenu1);

    OptionSubMenu = MainMenu1->addMenu(QStringLiteral("設定(&O)"));
    OptionSubMenu->setObjectName(QStringLiteral("OptionSubMenu"));
    OptionSubMenu->addAction(OptionAction);
    N1 = OptionSubMenu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OptionSubMenu->addAction(ExitAction);

    ActionSubMenu = MainMenu1->addMenu(QStringLiteral("アクション(&A)"));
    ActionSubMenu->setObjectName(QStringLiteral("ActionSubMenu"));
    ActionSubMenu->addAction(StartAction);
    ActionSubMenu->addAction(PouseAction);
    ActionSubMenu->addAction(NextFrameAction);
    N2 = ActionSubMenu->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    ActionSubMenu->addAction(ResetAction);
}

void TDopplerForm::BuildToolBar()
{
    ToolBar1 = new QToolBar(SceneArea);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* style = new ToolbarStyle;
    style->setParent(ToolBar1);
    ToolBar1->setStyle(style);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(IconSize);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setContentsMargins(0, ToolbarStyle::TopEdge, 0, 0);
    ToolBar1->setAutoFillBackground(true);

    const auto addButton = [this](const QString& name, QAction* action) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(name);
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(ButtonSize);
        ToolBar1->addWidget(button);
        return button;
    };
    const auto addSeparator = [this, style](const QString& name) {
        QWidget* separator = ToolBar1->widgetForAction(ToolBar1->addSeparator());
        separator->setObjectName(name);
        separator->setStyle(style); // it measures itself with its own style
        return separator;
    };
    ToolButton4 = addButton(QStringLiteral("ToolButton4"), ResetAction);
    ToolButton5 = addSeparator(QStringLiteral("ToolButton5"));
    StartPouseBottun = addButton(QStringLiteral("StartPouseBottun"), StartAction);
    ToolButton2 = addButton(QStringLiteral("ToolButton2"), NextFrameAction);
    ToolButton3 = addSeparator(QStringLiteral("ToolButton3"));
    ToolButton6 = addButton(QStringLiteral("ToolButton6"), OptionAction);
}

void TDopplerForm::BuildStatusBar()
{
    StatusBar = new QStatusBar(SceneArea);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setAutoFillBackground(true);
    // Placed by hand: the status bar's own layout would indent its items.
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        const PanelLayout& panel = PanelLayouts[i];
        auto* label = new QLabel(StatusBar);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setGeometry(panel.Left, 0, panel.Width, StatusBarHeight);
        label->setAlignment(panel.Alignment | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        Panels[i] = label;
    }
    new LastPanelFollower(StatusBar, Panels.back());
    Panels[0]->setText(QStringLiteral("音源の速さ（音速=1）"));
    Panels[2]->setText(QStringLiteral("表示の速さ（コマ/秒）"));
}

void TDopplerForm::FormCreate()
{
    Timer->stop();
    Bitmap = std::make_unique<doppler::RasterSurface>();
    // Frames are drawn through the tracker, so that clearing and showing touch only what changed.
    BitmapDamage = std::make_unique<DamageTracker>(*Bitmap);
    Composer.SetBitmap(BitmapDamage.get());
    SceneArea->SetRaster(Bitmap.get());
    SceneArea->SetDamageTracker(BitmapDamage.get());
    FitBitmapToClient();
    doppler::Picture duckPic1 = LoadPictureResource(QStringLiteral("Bitmap_1"));
    doppler::Picture duckPic2 = LoadPictureResource(QStringLiteral("Bitmap_2"));
    Composer.SetPictures(std::move(duckPic1), std::move(duckPic2));
    Composer.State().Initialise();
    Panels[1]->setText(RatioText(Composer.State().VelRatio));
    Panels[3]->setText(QString::number(StartFrameRate));
    Timer->setInterval(static_cast<int>(doppler::IntervalForFrameRate(StartFrameRate)));
}

void TDopplerForm::FormDestroy()
{
    Timer->stop();
    Composer.SetPictures({}, {});
    Composer.SetBitmap(nullptr);
    SceneArea->SetRaster(nullptr);
    SceneArea->SetDamageTracker(nullptr);
    BitmapDamage.reset();
    Bitmap.reset();
}

void TDopplerForm::FormPaint()
{
    Composer.PaintCycle(*SceneArea);
}

void TDopplerForm::FormResize()
{
    const QSize size = SceneArea->DeviceSize();
    Composer.ResizeCycle(size.width(), size.height(), *SceneArea);
}

void TDopplerForm::FitBitmapToClient()
{
    // The bitmap is in device pixels, so wave fronts stay one pixel wide at any scale.
    const QSize size = SceneArea->DeviceSize();
    Composer.FitBitmapToClient(size.width(), size.height());
}

void TDopplerForm::ResetAnimation()
{
    Timer->stop();
    Composer.ResetCycle(*SceneArea);
}

void TDopplerForm::TimerTimer()
{
    Composer.StepCycle(*SceneArea);
}

// Running offers only pause and exit; Stopped offers every command. Pause and exit stay enabled.
void TDopplerForm::EnableCommandsFor(bool running)
{
    StartAction->setEnabled(!running);
    OptionAction->setEnabled(!running);
    ResetAction->setEnabled(!running);
    NextFrameAction->setEnabled(!running);
}

// The button takes its new action before the old one is disabled, and after the new one is
// enabled, so it never shows a disabled command.
void TDopplerForm::StartActionExecute()
{
    Performing = true;
    GiveAction(StartPouseBottun, PouseAction);
    EnableCommandsFor(Performing);
    Timer->start();
}

void TDopplerForm::PouseActionExecute()
{
    Performing = false;
    Timer->stop();
    EnableCommandsFor(Performing);
    GiveAction(StartPouseBottun, StartAction);
}

void TDopplerForm::NextFrameActionExecute()
{
    TimerTimer();
}

void TDopplerForm::ResetActionExecute()
{
    ResetAnimation();
}

void TDopplerForm::OptionActionExecute()
{
    ResetAnimation();
    OptionsOpen = true;
    const int result = Options->exec();
    OptionsOpen = false;
    if (result != TOptionDialog::OkResult)
        return;
    const std::string frameRateText = Options->Edit1->text().toStdString();
    const doppler::OptionsOutcome outcome
        = doppler::ApplyOptionsRule(Options->SourceSpeedBar->value(), Options->SourceSpeedBar->maximum(),
                                    frameRateText, Composer.State().WaveSpeed);
    if (!outcome.Accepted) {
        // The text as the message quotes it: a lone surrogate does not survive the way to UTF-8.
        const QString message = QString::fromStdString(outcome.Error) + QLatin1Char('.');
        Reporter->ShowError(WithTextQuoted(message, QString::fromStdString(frameRateText)));
        return;
    }
    doppler::ApplyAcceptedOptions(Composer.State(), *outcome.Accepted);
    Timer->setInterval(static_cast<int>(outcome.Accepted->TimerIntervalMs));
    Panels[1]->setText(RatioText(Composer.State().VelRatio));
    Panels[3]->setText(Options->Edit1->text());
}

void TDopplerForm::ExitActionExecute()
{
    close();
}
