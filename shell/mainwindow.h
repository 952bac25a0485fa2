// The main window: the scene with its toolbar, menu and status bar, and the timer that drives the
// animation. It shows the core's frames, states and texts, and forwards every command to it.
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "animation.h"
#include "errorreporter.h"
#include "graphemes.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class OptionsDialog;
class SceneWidget;

class MainWindow : public QMainWindow, private doppler::AnimationView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The client area, where the frames are shown.
    SceneWidget* scene() const { return sceneArea; }
    // The animation's model as it was last told: what a screen reader hears of the scene.
    const doppler::SimulationState& state() const { return shownState; }
    // Who tells the user about a rejected setting; a message box unless replaced.
    void setErrorReporter(std::unique_ptr<ErrorReporter> replacement);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed) override;
    void sceneChanged(const doppler::SimulationState& scene) override;
    void controlsChanged(const doppler::ControlsState& controls) override;
    void showError(const doppler::RejectedOptions& error) override;

    void buildActions();
    void buildMenus();
    QToolBar* buildToolBar();
    QWidget* buildStatusBar();
    void runCommand(doppler::Command command);
    void optionsDialogFinished(int result);

    QTimer* timer = nullptr;
    std::vector<QAction*> commandActions; // indexed by doppler::Command
    QToolBar* toolBar = nullptr;
    QToolButton* startPauseButton = nullptr;
    std::vector<QLabel*> panels; // indexed like the window definition's status panels
    SceneWidget* sceneArea = nullptr;
    OptionsDialog* optionsDialog = nullptr;
    std::unique_ptr<ErrorReporter> reporter;

    Graphemes graphemes; // outlives the animation, which asks it
    std::unique_ptr<doppler::Animation> animation;
    doppler::SimulationState shownState{0, 0};
    bool shownBefore = false;
};
