// The program's two windows as main() builds them, with the error box replaced by a recorder.
#pragma once

#include <QStringList>
#include <QTest>

#include <memory>

#include "mainwindow.h"
#include "errorreporter.h"
#include "optionsdialog.h"

// Writes down each message instead of showing a box.
class RecordingReporter final : public ErrorReporter {
public:
    void showError(const QString& message) override { messages << message; }
    QStringList messages;
};

struct TestProgram {
    MainWindow form;
    OptionsDialog dialog{&form};
    RecordingReporter* reporter = nullptr;

    TestProgram()
    {
        form.setOptionDialog(&dialog);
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
