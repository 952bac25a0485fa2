// The program's main window as main() builds it, with the error box replaced by a recorder.
#pragma once

#include <QStringList>
#include <QTest>

#include <memory>

#include "errorreporter.h"
#include <vector>

#include "mainwindow.h"
#include "optionsdialog.h"
#include "windowcontrols.h"

// Writes down each message instead of showing a box, and takes it as seen at once, or, while
// holding, when dismissed.
class RecordingReporter final : public ErrorReporter {
public:
    void showError(const QString& message, std::function<void()> closed) override
    {
        messages << message;
        if (holding)
            open.push_back(std::move(closed));
        else
            closed();
    }
    // The error box's OK: every message still open is seen.
    void dismiss()
    {
        std::vector<std::function<void()>> closing;
        closing.swap(open);
        for (const std::function<void()>& closed : closing)
            closed();
    }
    QStringList messages;
    bool holding = false;

private:
    std::vector<std::function<void()>> open;
};

struct TestProgram {
    MainWindow mainWindow;
    OptionsDialog& dialog = *controlsOf(mainWindow).dialog;
    RecordingReporter* reporter = nullptr;

    TestProgram()
    {
        auto recording = std::make_unique<RecordingReporter>();
        reporter = recording.get();
        mainWindow.setErrorReporter(std::move(recording));
    }

    bool show()
    {
        mainWindow.show();
        return QTest::qWaitForWindowExposed(&mainWindow);
    }

    // Answers the options dialog the options command has just opened: sets its controls, then
    // presses OK or Cancel. False when no dialog is open.
    bool answerOptions(int sliderPosition, const QString& frameRate, bool accept)
    {
        if (!dialog.isVisible())
            return false;
        const OptionsDialogControls controls(dialog);
        controls.speedSlider->setValue(sliderPosition);
        controls.frameRateEdit->setText(frameRate);
        (accept ? controls.okButton : controls.cancelButton)->click();
        return true;
    }
};
