// The main window and both dialogs on small and scaled screens: each stands where it was designed
// when it fits there, else it is moved just enough to lie whole on the screen. CTest runs this
// on screens of 800 × 600 and 1024 × 768, and of 1280 × 1024 at 150 %, 200 % and 300 %.
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "modalwatch.h"
#include "program.h"
#include "windowcontrols.h"

namespace {

// Where the window stands against where it was designed, on the available area.
QString placementFault(const QRect& frame, QPoint designed, const QRect& available)
{
    const QRect wanted(designed, frame.size());
    const QString where = QStringLiteral("%1 × %2 at (%3, %4) on %5 × %6")
                              .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                              .arg(available.width()).arg(available.height());
    if (available.contains(wanted))
        return frame.topLeft() == designed ? QString() : QStringLiteral("moved although it fits: ") + where;
    // Larger than the screen one way: its top-left corner stays on it.
    if (frame.width() > available.width() || frame.height() > available.height())
        return available.contains(frame.topLeft()) ? QString() : QStringLiteral("its corner left the screen: ") + where;
    if (!available.contains(frame))
        return QStringLiteral("not whole on the screen: ") + where;
    // Just enough: pushed back only from the edges it crossed, and then up to them.
    const bool pushedLeft = wanted.right() > available.right();
    const bool pushedUp = wanted.bottom() > available.bottom();
    if ((pushedLeft ? frame.right() != available.right() : frame.x() != designed.x())
        || (pushedUp ? frame.bottom() != available.bottom() : frame.y() != designed.y()))
        return QStringLiteral("moved more than needed: ") + where;
    return QString();
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void windowsStayOnScreen();
};

void TestPlacement::windowsStayOnScreen()
{
    TestProgram program;
    MainWindow& mainWindow = program.mainWindow;
    mainWindow.setErrorReporter(std::make_unique<MessageBoxErrorReporter>(&mainWindow));
    QVERIFY(program.show());
    const QRect available = mainWindow.screen()->availableGeometry();
    qInfo("available %d × %d at scale %g", available.width(), available.height(), mainWindow.devicePixelRatioF());
    qInfo("main window %d × %d at (%d, %d)", mainWindow.frameGeometry().width(), mainWindow.frameGeometry().height(),
          mainWindow.frameGeometry().x(), mainWindow.frameGeometry().y());
    QString fault = placementFault(mainWindow.frameGeometry(), QPoint(228, 160), available);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("main window ") + fault));

    // The options dialog at its designed place; then left by the user mostly off the screen, it
    // comes back just enough at the next opening.
    QPoint placed(522, 144);
    for (int opening = 0; opening < 2; ++opening) {
        controlsOf(mainWindow).optionsAction->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&program.dialog));
        const QRect frame = program.dialog.frameGeometry();
        qInfo("options dialog %d × %d at (%d, %d)", frame.width(), frame.height(), frame.x(), frame.y());
        fault = placementFault(frame, placed, available);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("options dialog ") + fault));
        if (opening == 0) {
            QVERIFY(program.answerOptions(5, QStringLiteral("16"), false));
            program.dialog.move(available.right() - 10, available.bottom() - 10);
            placed = program.dialog.frameGeometry().topLeft();
        }
    }
    QRect box;
    whenModalShows<QMessageBox>(&mainWindow, [&box](QMessageBox* shown) {
        box = shown->frameGeometry();
        shown->accept();
    });
    QVERIFY(program.answerOptions(5, QStringLiteral("abc"), true));
    QTRY_VERIFY(!box.isEmpty());
    QVERIFY2(available.contains(box) || box.width() > available.width() || box.height() > available.height(),
             qPrintable(QStringLiteral("error box %1 × %2 at (%3, %4)").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y())));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
