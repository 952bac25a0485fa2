// The program's main window as main() builds it, with the error box replaced by a recorder.
#pragma once

#include <QStringList>
#include <QTest>

#include <memory>

#include "errorreporter.h"
#include "mainwindow.h"
#include "optionsdialog.h"
#include "windowcontrols.h"

// Writes down each message instead of showing a box.
class RecordingReporter final : public ErrorReporter {
public:
    void showError(const QString& message) override { messages << message; }
    QStringList messages;
};

struct TestProgram {
    MainWindow form;
    OptionsDialog& dialog = *controlsOf(form).dialog;
    RecordingReporter* reporter = nullptr;

    TestProgram()
    {
        auto recording = std::make_unique<RecordingReporter>();
        reporter = recording.get();
        form.setErrorReporter(std::move(recording));
    }

    bool show()
    {
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
};
