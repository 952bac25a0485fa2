// The main window: the scene with its toolbar, menu and status bar, the timer that drives the
// animation, and the run control (Stopped or Running) behind the six commands.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>

#include "damagetracker.h"
#include "errorreporter.h"
#include "framecomposer.h"
#include "rastersurface.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class SceneWidget;
class TOptionDialog;

class TDopplerForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit TDopplerForm(QWidget* parent = nullptr);
    // Runs FormDestroy.
    ~TDopplerForm() override;

    // Designed size of the client area below the menu bar, at 96 dpi.
    static constexpr int ClientWidth = 490;
    static constexpr int ClientHeight = 338;
    static constexpr int ToolBarHeight = 26;
    static constexpr int StatusBarHeight = 19;

    // The window's parts, under their given names.
    QTimer* Timer = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* StartPouseBottun = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QAction* StartAction = nullptr;
    QAction* NextFrameAction = nullptr;
    QAction* ResetAction = nullptr;
    QAction* PouseAction = nullptr;
    QWidget* ToolButton5 = nullptr; // separator
    QAction* OptionAction = nullptr;
    QAction* ExitAction = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* OptionSubMenu = nullptr;
    QAction* N1 = nullptr;
    QMenu* ActionSubMenu = nullptr;
    QAction* N2 = nullptr;
    QWidget* ToolButton3 = nullptr; // separator
    QToolButton* ToolButton6 = nullptr;
    QStatusBar* StatusBar = nullptr;
    // The status bar's four panels, left to right.
    std::array<QLabel*, 4> Panels{};

    // The client area, where the frames are shown.
    SceneWidget* Scene() const { return SceneArea; }
    // The simulation's fields as they are now.
    const doppler::SimulationState& State() const { return Composer.State(); }
    bool IsPerforming() const { return Performing; }
    // Who tells the user about a rejected setting; a message box unless replaced.
    void SetErrorReporter(std::unique_ptr<ErrorReporter> reporter);
    // The options dialog the options command shows and reads after OK; it is created after
    // this window, as its child. Not owned.
    void SetOptionDialog(TOptionDialog* dialog);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void TimerTimer();
    void StartActionExecute();
    void NextFrameActionExecute();
    void ResetActionExecute();
    void PouseActionExecute();
    void OptionActionExecute();
    void ExitActionExecute();

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();

    void FormCreate();
    void FormDestroy();
    void FormPaint();
    void FormResize();
    void FitBitmapToClient();
    void ResetAnimation();
    void EnableCommandsFor(bool running);

    SceneWidget* SceneArea = nullptr;
    std::unique_ptr<ErrorReporter> Reporter;
    TOptionDialog* Options = nullptr;

    // The off-screen bitmap; the composer holds the pictures and the simulation fields.
    std::unique_ptr<doppler::RasterSurface> Bitmap;
    std::unique_ptr<DamageTracker> BitmapDamage; // draws into Bitmap
    doppler::FrameComposer Composer;
    bool Performing = false;
    bool OptionsOpen = false; // while the options dialog runs its modal loop
};
