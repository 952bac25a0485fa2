// The controls of the program's two windows, found by their object names as a test finds them:
// the windows keep their widgets to themselves.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <string>
#include <vector>

#include "mainwindow.h"
#include "optionsdialog.h"
#include "scenewidget.h"
#include "updown.h"
#include "windowdefinition.h"

// The named child of the given type; a missing one fails the test at once.
template <typename T>
T* control(const QObject& window, const char* name)
{
    // The search covers all descendants, not just direct children, and matches both type and
    // object name: a child with the right name but another class counts as missing.
    T* found = window.findChild<T*>(QLatin1String(name));
    // qFatal ends the process by default, so callers can use the result without a null check, and
    // a renamed widget shows up by its name rather than as a crash later on.
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

// The status bar's panels, as the window definition names them.
inline std::vector<QLabel*> statusPanels(const QObject& window)
{
    std::vector<QLabel*> panels;
    // The labels are collected in the definition's order, so panels[i] belongs to StatusPanels[i].
    // The temporary string gives the name a terminating null and lives until control() has
    // returned.
    for (const doppler::ui::StatusPanel& panel : doppler::ui::StatusPanels)
        panels.push_back(control<QLabel>(window, std::string(panel.control.objectName).c_str()));
    return panels;
}

// Every lookup happens in the constructor, so building one also checks that all these names exist.
// The pointers are borrowed: the window's object tree keeps the objects, and the pointers dangle
// once it is destroyed.
struct MainWindowControls {
    explicit MainWindowControls(const MainWindow& window)
        : startAction(control<QAction>(window, "startAction"))
        , pauseAction(control<QAction>(window, "pauseAction"))
        , stepAction(control<QAction>(window, "stepAction"))
        , resetAction(control<QAction>(window, "resetAction"))
        , optionsAction(control<QAction>(window, "optionsAction"))
        , exitAction(control<QAction>(window, "exitAction"))
        , toolBar(control<QToolBar>(window, "toolBar"))
        , resetButton(control<QToolButton>(window, "resetButton"))
        , resetSeparator(control<QWidget>(window, "resetSeparator"))
        , startPauseButton(control<QToolButton>(window, "startPauseButton"))
        , stepButton(control<QToolButton>(window, "stepButton"))
        , stepSeparator(control<QWidget>(window, "stepSeparator"))
        , optionsButton(control<QToolButton>(window, "optionsButton"))
        , mainMenu(control<QMenuBar>(window, "mainMenu"))
        , settingsMenu(control<QMenu>(window, "settingsMenu"))
        , settingsSeparator(control<QAction>(window, "settingsSeparator"))
        , actionMenu(control<QMenu>(window, "actionMenu"))
        , actionSeparator(control<QAction>(window, "actionSeparator"))
        , statusPanelBar(control<QStatusBar>(window, "statusBar"))
        , panels(statusPanels(window))
        , timer(control<QTimer>(window, "timer"))
        , dialog(control<OptionsDialog>(window, "optionsDialog"))
    {
    }

    QAction* startAction;
    QAction* pauseAction;
    QAction* stepAction;
    QAction* resetAction;
    QAction* optionsAction;
    QAction* exitAction;
    QToolBar* toolBar;
    QToolButton* resetButton;
    QWidget* resetSeparator;
    QToolButton* startPauseButton;
    QToolButton* stepButton;
    QWidget* stepSeparator;
    QToolButton* optionsButton;
    QMenuBar* mainMenu;
    QMenu* settingsMenu;
    // A separator in a menu is an action, so it is looked up as a QAction, while those of the tool
    // bar are looked up as widgets.
    QAction* settingsSeparator;
    QMenu* actionMenu;
    QAction* actionSeparator;
    QStatusBar* statusPanelBar;
    std::vector<QLabel*> panels; // indexed like the window definition's status panels
    QTimer* timer;
    // Found through the main window, so the dialog has to stay among its descendants. TestProgram
    // binds a reference to the dialog itself, which outlives the temporary struct it was read
    // from.
    OptionsDialog* dialog;
};

// The search starts at the dialog, so names need to be unique only within it.
// TestProgram::answerOptions builds one for each answer.
struct OptionsDialogControls {
    explicit OptionsDialogControls(const OptionsDialog& dialog)
        : speedSlider(control<QSlider>(dialog, "speedSlider"))
        , speedLabel(control<QLabel>(dialog, "speedLabel"))
        , ratioLabel(control<QLabel>(dialog, "ratioLabel"))
        , frameRateLabel(control<QLabel>(dialog, "frameRateLabel"))
        , okButton(control<QPushButton>(dialog, "okButton"))
        , cancelButton(control<QPushButton>(dialog, "cancelButton"))
        , frameRateEdit(control<QLineEdit>(dialog, "frameRateEdit"))
        , frameRateUpDown(control<UpDown>(dialog, "frameRateUpDown"))
    {
    }

    QSlider* speedSlider;
    QLabel* speedLabel;
    QLabel* ratioLabel;
    QLabel* frameRateLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QLineEdit* frameRateEdit;
    UpDown* frameRateUpDown;
};

// Returned by value, since the struct holds only pointers and copies refer to the same widgets.
// The argument's static type picks the overload.
inline MainWindowControls controlsOf(const MainWindow& window)
{
    return MainWindowControls(window);
}
inline OptionsDialogControls controlsOf(const OptionsDialog& dialog)
{
    return OptionsDialogControls(dialog);
}
