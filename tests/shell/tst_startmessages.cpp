// Qt's messages while the application starts: held back, then shown in their order once it has
// started, and from then on shown as they come.
#include "startmessages.h"

#include <QLoggingCategory>
#include <QTest>

namespace {
Q_LOGGING_CATEGORY(lcStart, "doppler.start", QtDebugMsg)
}

class TestStartMessages : public QObject {
    Q_OBJECT
private slots:
    void heldThenShownThenLive();
};

void TestStartMessages::heldThenShownThenLive()
{
    QTest::ignoreMessage(QtWarningMsg, "first held");
    QTest::ignoreMessage(QtDebugMsg, "second held");
    QTest::ignoreMessage(QtWarningMsg, "after the start");
    holdStartMessages();
    qWarning("first held");
    qCDebug(lcStart, "second held");
    releaseStartMessages();
    qWarning("after the start");
}

QTEST_GUILESS_MAIN(TestStartMessages)
#include "tst_startmessages.moc"
