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
class QMenuBar;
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
    const doppler::SimulationState& state() const;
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

    QTimer* makeTimer();
    std::vector<QAction*> buildActions();
    QMenuBar* buildMenus();
    QToolBar* buildToolBar();
    QWidget* buildStatusBar();
    SceneWidget* buildScene();
    OptionsDialog* buildOptionsDialog();
    void runCommand(doppler::Command command);
    void optionsDialogFinished(int result);

    // The window's parts, each made where it is declared, before the constructor's body: all of
    // them stand when the animation, made there, first tells them its state.
    QTimer* timer = makeTimer();
    std::vector<QAction*> commandActions = buildActions(); // indexed by doppler::Command
    QMenuBar* menus = buildMenus();
    std::vector<QToolButton*> toolButtons; // indexed like the definition's toolbar slots; none for a separator
    std::vector<QLabel*> panels;           // indexed like the definition's status panels
    QToolBar* toolBar = buildToolBar();
    SceneWidget* sceneArea = buildScene();
    // Hidden until the options command; the animation keeps its values between openings.
    OptionsDialog* optionsDialog = buildOptionsDialog();
    std::unique_ptr<ErrorReporter> reporter = std::make_unique<MessageBoxErrorReporter>(this);

    Graphemes graphemes; // outlives the animation, which asks it
    std::unique_ptr<doppler::Animation> animation;
    bool shownBefore = false;
};
