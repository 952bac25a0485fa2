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
class OptionsDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit MainWindow(QWidget* parent = nullptr);
    // Runs FormDestroy.
    ~MainWindow() override;

    // Designed size of the client area below the menu bar, at 96 dpi.
    static constexpr int ClientWidth = 490;
    static constexpr int ClientHeight = 338;
    static constexpr int ToolBarHeight = 26;
    static constexpr int StatusBarHeight = 19;

    // The window's parts, under their given names.
    QTimer* timer = nullptr;
    QToolBar* toolBar = nullptr;
    QToolButton* startPauseButton = nullptr;
    QToolButton* stepButton = nullptr;
    QToolButton* resetButton = nullptr;
    QAction* startAction = nullptr;
    QAction* stepAction = nullptr;
    QAction* resetAction = nullptr;
    QAction* pauseAction = nullptr;
    QWidget* resetSeparator = nullptr; // separator
    QAction* optionsAction = nullptr;
    QAction* exitAction = nullptr;
    QMenuBar* mainMenu = nullptr;
    QMenu* settingsMenu = nullptr;
    QAction* settingsSeparator = nullptr;
    QMenu* actionMenu = nullptr;
    QAction* actionSeparator = nullptr;
    QWidget* stepSeparator = nullptr; // separator
    QToolButton* optionsButton = nullptr;
    QStatusBar* statusPanelBar = nullptr;
    // The status bar's four panels, left to right.
    std::array<QLabel*, 4> panels{};

    // The client area, where the frames are shown.
    SceneWidget* Scene() const { return sceneArea; }
    // The simulation's fields as they are now.
    const doppler::SimulationState& state() const { return composer.state(); }
    bool isRunning() const { return running; }
    // Who tells the user about a rejected setting; a message box unless replaced.
    void setErrorReporter(std::unique_ptr<ErrorReporter> reporter);
    // The options dialog the options command shows and reads after OK; it is created after
    // this window, as its child. Not owned.
    void setOptionDialog(OptionsDialog* dialog);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void tick();
    void start();
    void stepOnce();
    void reset();
    void pause();
    void openOptions();
    void exitProgram();

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();

    void createScene();
    void destroyScene();
    void paintScene();
    void resizeScene();
    void fitBitmapToClient();
    void resetAnimation();
    void enableCommandsFor(bool running);

    SceneWidget* sceneArea = nullptr;
    std::unique_ptr<ErrorReporter> reporter;
    OptionsDialog* options = nullptr;

    // The off-screen bitmap; the composer holds the pictures and the simulation fields.
    std::unique_ptr<doppler::RasterSurface> bitmap;
    std::unique_ptr<DamageTracker> bitmapDamage; // draws into Bitmap
    doppler::FrameComposer composer;
    bool running = false;
    bool optionsOpen = false; // while the options dialog runs its modal loop
};
