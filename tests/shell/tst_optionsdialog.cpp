// The options dialog through its real widgets, in the program's window: its values, the ratio
// text, the results, the layout, and the up-down stepped by sequences of typing, keys, clicks, held
// arrows and wheels.
#include "qttranslation.h"
#include "optionsdialog.h"
#include "updown.h"
#include "localeguard.h"
#include "modalwatch.h"
#include "program.h"
#include "windowcontrols.h"
#include "windowdefinition.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <qtestspontaneevent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// How a test closes the dialog.
enum class Closing { EnterKey, EnterInEdit, EnterOnUpDown, EscapeKey, EscapeOnUpDown, OkClick, CancelClick, TitleBarClose };

// How a test makes the up-down step.
enum class Stepping { UpArrowClick, DownArrowClick, UpKeyInEdit, DownKeyInEdit, UpKeyOnUpDown, WheelUpOnEdit, WheelDownOnArrows };

// exec() result when the test's own actions left the dialog open.
constexpr int LeftOpen = -1;

// As the window system delivers it: a wheel event nobody accepts goes on to the parent widget, so
// a control that handles it and forgets to say so steps twice.
void turnWheel(QWidget* widget, int angleDelta)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent would mark it as the program's own; notify delivers it as it stands.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(widget, &event);
}

} // namespace

Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(Stepping)

class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOpening();
    void sliderKeys_data();
    void sliderKeys();
    void sliderTicksOnBothSides();
    void decimalSeparatorFromLocale();

    void modalResult_data();
    void modalResult();
    void valuesKeptAfterCancel();

    void stepInputs_data();
    void stepInputs();
    void fallbackIsLastPosition();
    void upDownKeepsItsEditInStep();
    void editKeepsItsOwnKeys();
    void upDownSequences_data();
    void upDownSequences();
    void arrowsWhereTheyAreClicked_data();
    void arrowsWhereTheyAreClicked();

    void tabOrder();
    void controlGeometry_data();
    void controlGeometry();
    void labelsFitTheirText_data();
    void labelsFitTheirText();
    void window();
    void qtTextsInJapanese();

private:
    // Runs the dialog modally, doing whileShown once it is up; closes it if whileShown did not.
    int execWhile(const std::function<void()>& whileShown);
    // Opens the dialog and reads what it shows: slider position, ratio label, frame-rate edit.
    std::tuple<int, QString, QString> openAndRead();

    // The dialog is the program's: the animation keeps and steps its values.
    std::unique_ptr<TestProgram> program;
    OptionsDialog* dialog = nullptr;
};

void TestOptionsDialog::init()
{
    program = std::make_unique<TestProgram>();
    dialog = &program->dialog;
}

void TestOptionsDialog::cleanup()
{
    dialog = nullptr;
    program.reset();
}

int TestOptionsDialog::execWhile(const std::function<void()>& whileShown)
{
    whenModalShows<OptionsDialog>(dialog, [this, &whileShown](OptionsDialog*) {
        whileShown();
        if (dialog->isVisible())
            dialog->done(LeftOpen);
    });
    return dialog->exec();
}

std::tuple<int, QString, QString> TestOptionsDialog::openAndRead()
{
    std::tuple<int, QString, QString> shown{-1, {}, {}};
    execWhile([&] {
        shown = {controlsOf(*dialog).speedSlider->value(), controlsOf(*dialog).ratioLabel->text(), controlsOf(*dialog).frameRateEdit->text()};
        dialog->reject();
    });
    return shown;
}

void TestOptionsDialog::firstOpening()
{
    const auto [position, ratio, frameRate] = openAndRead();
    QCOMPARE(position, 5);
    QCOMPARE(ratio, QStringLiteral("0.5"));
    QCOMPARE(frameRate, QStringLiteral("16"));
}

void TestOptionsDialog::sliderKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("ratio");
    QTest::newRow("Right arrow: one up") << Qt::Key_Right << 6 << "0.6";
    QTest::newRow("Left arrow: one down") << Qt::Key_Left << 4 << "0.4";
    QTest::newRow("Page Up: two up") << Qt::Key_PageUp << 7 << "0.7";
    QTest::newRow("Page Down: two down") << Qt::Key_PageDown << 3 << "0.3";
    QTest::newRow("Home: to 0") << Qt::Key_Home << 0 << "0";
    QTest::newRow("End: to 20") << Qt::Key_End << 20 << "2";
}

void TestOptionsDialog::sliderKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, position);
    QFETCH(QString, ratio);
    dialog->show();
    QTest::keyClick(controlsOf(*dialog).speedSlider, key);
    QCOMPARE(controlsOf(*dialog).speedSlider->value(), position);
    QCOMPARE(controlsOf(*dialog).ratioLabel->text(), ratio);
}

// A tick at every second position, 0 to 20, above the groove and below it: in the slider's
// pixels, the runs of columns marked in its top and bottom quarters.
void TestOptionsDialog::sliderTicksOnBothSides()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QImage shown = controlsOf(*dialog).speedSlider->grab().toImage();
    const QRgb background = dialog->palette().color(QPalette::Window).rgb();
    const auto markedColumns = [&shown, background](int top, int bottom) {
        int columns = 0;
        bool inMark = false;
        for (int x = 0; x < shown.width(); ++x) {
            bool marked = false;
            for (int y = top; y < bottom; ++y)
                marked = marked || shown.pixel(x, y) != background;
            columns += marked && !inMark ? 1 : 0;
            inMark = marked;
        }
        return columns;
    };
    QCOMPARE(markedColumns(0, shown.height() / 4), 11);
    QCOMPARE(markedColumns(shown.height() - shown.height() / 4, shown.height()), 11);
}

void TestOptionsDialog::decimalSeparatorFromLocale()
{
    const DefaultLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    controlsOf(program->mainWindow).optionsAction->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(controlsOf(*dialog).ratioLabel->text(), QStringLiteral("0,5"));
    controlsOf(*dialog).speedSlider->setValue(13);
    QCOMPARE(controlsOf(*dialog).ratioLabel->text(), QStringLiteral("1,3"));
}

void TestOptionsDialog::modalResult_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter on the slider: OK") << Closing::EnterKey << int(QDialog::Accepted);
    QTest::newRow("Enter in the edit box: OK") << Closing::EnterInEdit << int(QDialog::Accepted);
    QTest::newRow("OK button") << Closing::OkClick << int(QDialog::Accepted);
    QTest::newRow("Esc: cancel") << Closing::EscapeKey << int(QDialog::Rejected);
    QTest::newRow("Cancel button") << Closing::CancelClick << int(QDialog::Rejected);
    QTest::newRow("title-bar close: cancel") << Closing::TitleBarClose << int(QDialog::Rejected);
    // The up-down takes its arrow keys and passes every other key on to the dialog.
    QTest::newRow("Enter on the up-down: OK") << Closing::EnterOnUpDown << int(QDialog::Accepted);
    QTest::newRow("Esc on the up-down: cancel") << Closing::EscapeOnUpDown << int(QDialog::Rejected);
}

void TestOptionsDialog::modalResult()
{
    QFETCH(Closing, closing);
    QFETCH(int, result);
    const int got = execWhile([&] {
        switch (closing) {
        case Closing::EnterKey:
            QTest::keyClick(controlsOf(*dialog).speedSlider, Qt::Key_Return);
            break;
        case Closing::EnterInEdit:
            QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Return);
            break;
        case Closing::EscapeKey:
            QTest::keyClick(controlsOf(*dialog).speedSlider, Qt::Key_Escape);
            break;
        case Closing::EnterOnUpDown:
        case Closing::EscapeOnUpDown:
            controlsOf(*dialog).frameRateUpDown->setFocus(Qt::TabFocusReason);
            QTest::keyClick(controlsOf(*dialog).frameRateUpDown, closing == Closing::EnterOnUpDown ? Qt::Key_Return : Qt::Key_Escape);
            break;
        case Closing::OkClick:
            QTest::mouseClick(controlsOf(*dialog).okButton, Qt::LeftButton);
            break;
        case Closing::CancelClick:
            QTest::mouseClick(controlsOf(*dialog).cancelButton, Qt::LeftButton);
            break;
        case Closing::TitleBarClose:
            dialog->close();
            break;
        }
    });
    QCOMPARE(got, result);
}

void TestOptionsDialog::valuesKeptAfterCancel()
{
    const int cancelled = execWhile([&] {
        QTest::keyClick(controlsOf(*dialog).speedSlider, Qt::Key_End);
        QTest::keyClick(controlsOf(*dialog).speedSlider, Qt::Key_PageDown);
        controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("9"));
        QTest::mouseClick(controlsOf(*dialog).cancelButton, Qt::LeftButton);
    });
    QCOMPARE(cancelled, int(QDialog::Rejected));

    const auto [position, ratio, frameRate] = openAndRead();
    QCOMPARE(position, 18);
    QCOMPARE(ratio, QStringLiteral("1.8"));
    QCOMPARE(frameRate, QStringLiteral("9"));
}

void TestOptionsDialog::stepInputs_data()
{
    QTest::addColumn<Stepping>("stepping");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up arrow clicked") << Stepping::UpArrowClick << "17";
    QTest::newRow("down arrow clicked") << Stepping::DownArrowClick << "15";
    QTest::newRow("Up key in the edit box") << Stepping::UpKeyInEdit << "17";
    QTest::newRow("Down key in the edit box") << Stepping::DownKeyInEdit << "15";
    QTest::newRow("Up key on the up-down") << Stepping::UpKeyOnUpDown << "17";
    QTest::newRow("wheel up over the edit box") << Stepping::WheelUpOnEdit << "17";
    QTest::newRow("wheel down over the arrows") << Stepping::WheelDownOnArrows << "15";
}

void TestOptionsDialog::stepInputs()
{
    QFETCH(Stepping, stepping);
    QFETCH(QString, shown);
    dialog->show();
    UpDown* upDown = controlsOf(*dialog).frameRateUpDown;
    switch (stepping) {
    case Stepping::UpArrowClick:
        QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
        break;
    case Stepping::DownArrowClick:
        QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
        break;
    case Stepping::UpKeyInEdit:
        QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Up);
        break;
    case Stepping::DownKeyInEdit:
        QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Down);
        break;
    case Stepping::UpKeyOnUpDown:
        QTest::keyClick(upDown, Qt::Key_Up);
        break;
    case Stepping::WheelUpOnEdit:
        turnWheel(controlsOf(*dialog).frameRateEdit, 120);
        break;
    case Stepping::WheelDownOnArrows:
        turnWheel(upDown->downButton(), -120);
        break;
    }
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), shown);
}

void TestOptionsDialog::upDownKeepsItsEditInStep()
{
    // The up-down on its own asks for steps and leaves the edit to whoever decides them.
    QLineEdit edit(QStringLiteral("7"));
    UpDown upDown(1, 20, &edit);
    QList<int> steps;
    connect(&upDown, &UpDown::stepped, &upDown, [&steps](int delta) { steps << delta; });
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&upDown, Qt::Key_Up, Qt::KeypadModifier);
    upDown.setValue(7);
    upDown.stepTo(30); // asked within the range: to 20
    upDown.stepTo(-5);
    QCOMPARE(steps, (QList<int>{-1, 1, 13, -6}));
    QCOMPARE(edit.text(), QStringLiteral("7"));

    // In the program, the edit shows what the animation made of each step.
    dialog->show();
    QLineEdit* shown = controlsOf(*dialog).frameRateEdit;
    QTest::keyClick(shown, Qt::Key_Down);
    QCOMPARE(shown->text(), QStringLiteral("15"));
    QCOMPARE(controlsOf(*dialog).frameRateUpDown->value(), 15);
    shown->setText(QStringLiteral("9"));
    QCOMPARE(controlsOf(*dialog).frameRateUpDown->value(), 9);
}

void TestOptionsDialog::editKeepsItsOwnKeys()
{
    // The up-down takes only the plain arrows from the edit: select all, paste and a shifted
    // arrow still do what they do in any edit box.
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QLineEdit* edit = controlsOf(*dialog).frameRateEdit;
    edit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QStringLiteral("8"));
}

void TestOptionsDialog::fallbackIsLastPosition()
{
    dialog->show();
    controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("5"));
    QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Up);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("6"));
    controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("six"));
    QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Up);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("7"));

    // At an end the control stays put, and writes its number over what was typed.
    controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("20"));
    QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Up);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("20"));
    controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("twenty"));
    QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Up);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("20"));
    QTest::keyClick(controlsOf(*dialog).frameRateEdit, Qt::Key_Down);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("19"));
}

void TestOptionsDialog::upDownSequences_data()
{
    // Each input with what the edit shows after it. Keys go to whichever widget has the focus.
    //   type:T       the edit's text selected and T typed over it (focus on the edit)
    //   tab          Tab from the edit: the focus moves to the control
    //   key:up|down, keypad:up|down    an arrow key, from the main block or the keypad
    //   click:up|down                  a click on an arrow
    //   hold:up|down                   an arrow held until the edit shows the number, then let go
    //   wheel:N, wheelarrows:N         a wheel turned by N eighths of a degree over the edit, the arrows
    //   wait                           the time of a few repeats, nothing pressed
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("the minimum typed, stepped below and back")
        << QStringList{"type:1 => 1", "click:down => 1", "key:down => 1", "wheel:-120 => 1", "click:up => 2"};
    QTest::newRow("the maximum typed, stepped above and back")
        << QStringList{"type:20 => 20", "click:up => 20", "wheel:120 => 20", "keypad:up => 20", "key:down => 19"};
    QTest::newRow("one below the minimum typed: from the last step's number")
        << QStringList{"type:0 => 0", "click:up => 17", "type:0 => 0", "key:down => 16"};
    QTest::newRow("one above the maximum typed: from the last step's number")
        << QStringList{"type:21 => 21", "click:down => 15", "type:21 => 21", "wheel:120 => 16"};
    QTest::newRow("text that is not a number, then nothing at all")
        << QStringList{"type:abc => abc", "key:up => 17", "type:1a => 1a", "click:down => 16", "type: => ", "wheel:-120 => 15"};
    // Read digit by digit, a blank or a slash after a digit would still land in the range.
    QTest::newRow("a number with a blank or a slash after it is not a number")
        << QStringList{"type:2  => 2 ", "key:up => 17", "type:2/ => 2/", "key:down => 16"};
    QTest::newRow("a typed number within the range replaces the last position")
        << QStringList{"type:3 => 3", "type:x => x", "key:up => 17", "type:3 => 3", "key:up => 4", "type:x => x", "key:up => 5"};
    QTest::newRow("several wheel notches in a row, over the edit and the arrows")
        << QStringList{"wheel:120 => 17", "wheel:120 => 18", "wheelarrows:240 => 20", "wheel:120 => 20",
                       "wheel:-120 => 19", "wheelarrows:-360 => 16"};
    QTest::newRow("a fine wheel: small deltas add up to a notch")
        << QStringList{"wheel:40 => 16", "wheel:40 => 16", "wheel:40 => 17", "wheelarrows:60 => 17",
                       "wheel:-60 => 17", "wheel:-40 => 17", "wheel:-80 => 16"};
    QTest::newRow("a fine wheel turned back does not step")
        << QStringList{"wheel:100 => 16", "wheel:-100 => 16", "wheel:-100 => 16", "wheel:100 => 16", "wheel:119 => 16", "wheel:1 => 17"};
    QTest::newRow("a fine wheel: what goes past a notch counts toward the next")
        << QStringList{"wheel:100 => 16", "wheel:100 => 17", "wheel:40 => 18", "wheel:-100 => 18", "wheel:-100 => 17"};
    QTest::newRow("the keypad's arrows in the edit")
        << QStringList{"keypad:up => 17", "keypad:up => 18", "keypad:down => 17", "key:down => 16"};
    QTest::newRow("focus on the control: its own keys and the keypad's step")
        << QStringList{"type:9 => 9", "tab => 9", "key:up => 10", "keypad:up => 11", "keypad:down => 10", "key:down => 9"};
    QTest::newRow("an arrow held repeats to the end and stops when let go")
        << QStringList{"hold:up => 20", "type:5 => 5", "wait => 5", "hold:down => 1", "wait => 1", "click:up => 2"};
}

// The up-down as people use it: typed numbers at and beyond the ends, then stepped by every input
// it takes, in sequences.
void TestOptionsDialog::upDownSequences()
{
    QFETCH(QStringList, inputs);
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    UpDown* upDown = controlsOf(*dialog).frameRateUpDown;
    QLineEdit* edit = controlsOf(*dialog).frameRateEdit;
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("16"));

    for (const QString& input : inputs) {
        const qsizetype arrowAt = input.indexOf(QStringLiteral(" => "));
        QVERIFY2(arrowAt > 0, qPrintable(input));
        const QString action = input.left(arrowAt);
        const QString shown = input.mid(arrowAt + 4);
        const qsizetype colon = action.indexOf(QLatin1Char(':'));
        const QString verb = action.left(colon);
        const QString argument = colon < 0 ? QString() : action.mid(colon + 1);
        QToolButton* arrow = argument == QLatin1String("down") ? upDown->downButton() : upDown->upButton();
        const Qt::Key key = argument == QLatin1String("down") ? Qt::Key_Down : Qt::Key_Up;
        if (verb == QLatin1String("type")) {
            edit->setFocus();
            edit->selectAll();
            if (argument.isEmpty())
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, argument);
        } else if (verb == QLatin1String("tab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), upDown);
        } else if (verb == QLatin1String("key")) {
            QTest::keyClick(QApplication::focusWidget(), key);
        } else if (verb == QLatin1String("keypad")) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::KeypadModifier);
        } else if (verb == QLatin1String("click")) {
            QTest::mouseClick(arrow, Qt::LeftButton);
        } else if (verb == QLatin1String("hold")) {
            QTest::mousePress(arrow, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(edit->text(), shown, 20000);
            QTest::mouseRelease(arrow, Qt::LeftButton);
        } else if (verb == QLatin1String("wheel")) {
            turnWheel(edit, argument.toInt());
        } else if (verb == QLatin1String("wheelarrows")) {
            turnWheel(argument.toInt() < 0 ? upDown->downButton() : upDown->upButton(), argument.toInt());
        } else if (verb == QLatin1String("wait")) {
            QToolButton* button = upDown->upButton();
            QTest::qWait(button->autoRepeatDelay() + 3 * button->autoRepeatInterval());
        } else {
            QFAIL(qPrintable("no such input: " + action));
        }
        QVERIFY2(edit->text() == shown,
                 qPrintable(QStringLiteral("after %1 in %2: shows \"%3\"").arg(action, inputs.join(QStringLiteral(", ")), edit->text())));
    }
}

void TestOptionsDialog::arrowsWhereTheyAreClicked_data()
{
    // A point of the control, in its own pixels (15 × 20), and what a click there shows.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("shown");
    QTest::newRow("top left: up") << QPoint(0, 0) << "17";
    QTest::newRow("top right: up") << QPoint(14, 0) << "17";
    QTest::newRow("just above the middle: up") << QPoint(7, 9) << "17";
    QTest::newRow("just below the middle: down") << QPoint(7, 10) << "15";
    QTest::newRow("bottom left: down") << QPoint(0, 19) << "15";
    QTest::newRow("bottom right: down") << QPoint(14, 19) << "15";
}

// The window system delivers a click to whatever lies under the pointer: the two arrows share the
// control, the upper half and the lower half, edge to edge.
void TestOptionsDialog::arrowsWhereTheyAreClicked()
{
    QFETCH(QPoint, point);
    QFETCH(QString, shown);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(controlsOf(*dialog).frameRateUpDown->size(), QSize(15, 20));
    const QPoint inWindow = controlsOf(*dialog).frameRateUpDown->mapTo(dialog, point);
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, inWindow);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), shown);
    // The same with the focus on the up-down, whose focus frame then lies over the arrows.
    controlsOf(*dialog).frameRateEdit->setText(QStringLiteral("16"));
    controlsOf(*dialog).frameRateUpDown->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, inWindow);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), shown);
}

void TestOptionsDialog::tabOrder()
{
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The first opening starts on the slider.
    QCOMPARE(QApplication::focusWidget(), controlsOf(*dialog).speedSlider);
    const QList<QWidget*> expected{controlsOf(*dialog).okButton, controlsOf(*dialog).cancelButton, controlsOf(*dialog).frameRateEdit,
                                   controlsOf(*dialog).frameRateUpDown, controlsOf(*dialog).speedSlider};
    // A keyboard user sees where the focus is: on the up-down, a frame round all of it (it
    // tints every pixel), gone again when the focus moves on.
    const QImage upDownUnfocused = controlsOf(*dialog).frameRateUpDown->grab().toImage();
    const auto changedPixels = [&upDownUnfocused](const QImage& now) {
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                changed += now.pixel(x, y) != upDownUnfocused.pixel(x, y) ? 1 : 0;
        return changed;
    };
    const int upDownPixels = upDownUnfocused.width() * upDownUnfocused.height();
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        const int changed = changedPixels(controlsOf(*dialog).frameRateUpDown->grab().toImage());
        if (next == controlsOf(*dialog).frameRateUpDown)
            QVERIFY2(changed * 2 > upDownPixels, qPrintable(QString::number(changed)));
        else
            QCOMPARE(changed, 0);
    }

    // The arrows step without taking the focus from the edit box.
    controlsOf(*dialog).frameRateEdit->setFocus();
    QTest::mouseClick(controlsOf(*dialog).frameRateUpDown->upButton(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), controlsOf(*dialog).frameRateEdit);
    QCOMPARE(controlsOf(*dialog).frameRateEdit->text(), QStringLiteral("17"));
}

void TestOptionsDialog::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("frameRateEdit") << "frameRateEdit" << QRect(32, 40, 41, 20);
    QTest::newRow("frameRateUpDown") << "frameRateUpDown" << QRect(73, 40, 15, 20);
    QTest::newRow("speedSlider") << "speedSlider" << QRect(108, 80, 150, 41);
    QTest::newRow("okButton") << "okButton" << QRect(104, 144, 75, 25);
    QTest::newRow("cancelButton") << "cancelButton" << QRect(200, 144, 75, 25);
}

void TestOptionsDialog::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    dialog->show();
    const auto* control = dialog->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestOptionsDialog::labelsFitTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("frameRateLabel") << "frameRateLabel" << QPoint(12, 20) << 12;
    QTest::newRow("speedLabel") << "speedLabel" << QPoint(124, 52) << 12;
    QTest::newRow("the ratio, in a larger font") << "ratioLabel" << QPoint(264, 86) << 15;
}

void TestOptionsDialog::labelsFitTheirText()
{
    QFETCH(QString, name);
    QFETCH(QPoint, corner);
    QFETCH(int, fontPixels);
    dialog->show();
    const auto* label = dialog->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), corner);
    QCOMPARE(label->fontInfo().pixelSize(), fontPixels);
    // In one of the window's Japanese faces, not whatever the platform would give.
    const QString family = label->fontInfo().family();
    QVERIFY2(std::any_of(doppler::ui::FontFamilies.begin(), doppler::ui::FontFamilies.end(),
                         [&family](std::string_view defined) { return family == QString::fromUtf8(defined.data(), qsizetype(defined.size())); }),
             qPrintable(family));
    // Grown from the designed corner to fit the text, whatever face the machine substitutes.
    QCOMPARE(label->size(), label->sizeHint());
}

void TestOptionsDialog::window()
{
    // Shown over a parent, which Qt would centre it on, the dialog still stands where designed.
    QWidget parent;
    parent.setGeometry(0, 0, 800, 600);
    parent.show();
    OptionsDialog overParent(&parent);
    overParent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overParent));

    QCOMPARE(overParent.windowTitle(), QStringLiteral("設定"));
    QCOMPARE(overParent.pos(), QPoint(522, 144));
    QCOMPARE(overParent.size(), QSize(293, 186));
    QCOMPARE(overParent.minimumSize(), overParent.maximumSize());
    QVERIFY(!overParent.isSizeGripEnabled());
    QVERIFY(!(overParent.windowFlags() & Qt::WindowContextHelpButtonHint));
}

namespace {

// The texts of the menu that a right click on the frame-rate edit opens, shortcuts left out;
// empty if no menu opened.
QStringList contextMenuTexts(QLineEdit* edit)
{
    QStringList texts;
    bool read = false;
    QTimer::singleShot(0, edit, [&texts, &read] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
            menu->close();
        }
        read = true;
    });
    const QPoint inside = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, edit->mapToGlobal(inside));
    QApplication::sendEvent(edit, &event);
    if (!QTest::qWaitFor([&read] { return read; }, 5000))
        return {};
    return texts;
}

} // namespace

void TestOptionsDialog::qtTextsInJapanese()
{
    const QStringList english{QStringLiteral("&Undo"), QStringLiteral("&Redo"), QString(), QStringLiteral("Cu&t"),
                              QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("Delete"), QString(),
                              QStringLiteral("Select All")};
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(contextMenuTexts(controlsOf(*dialog).frameRateEdit), english);

    QVERIFY(installQtTranslation(*QCoreApplication::instance()));
    // A dialog built once Qt speaks Japanese, as the program builds its windows.
    program = std::make_unique<TestProgram>();
    dialog = &program->dialog;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QStringList japanese{QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"), QString(),
                               QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"), QStringLiteral("貼り付け(&P)"),
                               QStringLiteral("削除"), QString(), QStringLiteral("すべてを選択")};
    QCOMPARE(contextMenuTexts(controlsOf(*dialog).frameRateEdit), japanese);
    // Twice in a row, as a user would: the second menu is as Japanese as the first.
    QCOMPARE(contextMenuTexts(controlsOf(*dialog).frameRateEdit), japanese);

    // The captions the dialog sets itself stay as they are.
    QCOMPARE(controlsOf(*dialog).okButton->text(), QStringLiteral("OK"));
    QCOMPARE(controlsOf(*dialog).cancelButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("設定"));
    QCOMPARE(controlsOf(*dialog).frameRateLabel->text(), QStringLiteral("表示の速さ(コマ/秒)"));
    QCOMPARE(controlsOf(*dialog).speedLabel->text(), QStringLiteral("音源の速さ（音速=1）"));
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
