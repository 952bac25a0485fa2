// The program's two windows as main() builds them, with the error box replaced by a recorder.
#pragma once

#include <QStringList>
#include <QTest>

#include <memory>

#include "dopplerform.h"
#include "errorreporter.h"
#include "setunit.h"

// Writes down each message instead of showing a box.
class RecordingReporter final : public ErrorReporter {
public:
    void ShowError(const QString& message) override { Messages << message; }
    QStringList Messages;
};

struct TestProgram {
    TDopplerForm Form;
    TOptionDialog Dialog{&Form};
    RecordingReporter* Reporter = nullptr;

    TestProgram()
    {
        Form.SetOptionDialog(&Dialog);
        auto reporter = std::make_unique<RecordingReporter>();
        Reporter = reporter.get();
        Form.SetErrorReporter(std::move(reporter));
    }

    bool Show()
    {
        Form.show();
        return QTest::qWaitForWindowExposed(&Form);
    }
};
