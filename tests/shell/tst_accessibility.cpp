// What assistive technology is told: the scene's description for the cases a teacher shows, and
// the names and descriptions of the controls, which must follow the commands as they change.
#include "accessibility.h"
#include "mainwindow.h"
#include "composersetup.h"
#include "program.h"
#include "scenewidget.h"
#include "optionsdialog.h"
#include "simulationstate.h"
#include "updown.h"
#include "localeguard.h"
#include "windowcontrols.h"
#include "windowdefinition.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>


namespace {

QString accessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(kind) : QString();
}

// The program as main() builds it: its controls are described where they are built.
using Program = TestProgram;

QAccessible::Role accessibleRole(doppler::ui::Role role)
{
    using doppler::ui::Role;
    switch (role) {
    case Role::Window: return QAccessible::Window;
    case Role::MenuBar: return QAccessible::MenuBar;
    case Role::Menu: return QAccessible::PopupMenu;
    case Role::ToolBar: return QAccessible::ToolBar;
    case Role::StatusBar: return QAccessible::StatusBar;
    case Role::StatusPanel: case Role::Label: return QAccessible::StaticText;
    case Role::Animation: return QAccessible::Animation;
    case Role::Dialog: return QAccessible::Dialog;
    case Role::AlertDialog: return QAccessible::AlertMessage;
    case Role::Slider: return QAccessible::Slider;
    case Role::TextEdit: return QAccessible::EditableText;
    case Role::SpinButton: return QAccessible::SpinBox;
    case Role::ToolButton: case Role::ArrowButton: case Role::PushButton: case Role::TitleButton: return QAccessible::Button;
    case Role::MenuItem: return QAccessible::MenuItem;
    case Role::Separator: return QAccessible::Separator;
    }
    return QAccessible::NoRole;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installAccessibleScene(); }

    // Every control the window's definition names is in the windows, with the role, name and
    // description it defines; a screen reader finds a name and a description on each.
    void everyControlAsDefined()
    {
        namespace ui = doppler::ui;
        Program program;
        MainWindow& mainWindow = program.mainWindow;
        const auto text = [](std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); };
        int checked = 0;
        for (const ui::Control& control : ui::everyControl()) {
            const QString name = text(control.objectName);
            // The page's own, and the error box, which is Qt's message box.
            if (control.role == ui::Role::TitleButton || control.role == ui::Role::AlertDialog
                || name == QLatin1String("restartButton") || name == QLatin1String("errorOkButton")
                || name == QLatin1String("toolBarOverflow") || name == QLatin1String("shareBox")
                || name == QLatin1String("shareCloseButton"))
                continue;
            QObject* object = mainWindow.objectName() == name ? &mainWindow : mainWindow.findChild<QObject*>(name);
            QVERIFY2(object != nullptr, qPrintable(name + ": not in the windows"));
            ++checked;
            if (auto* action = qobject_cast<QAction*>(object)) {
                QCOMPARE(action->isSeparator(), control.role == ui::Role::Separator);
                if (!action->isSeparator())
                    QCOMPARE(action->text(), text(control.caption));
                if (!control.toolTip.empty())
                    QCOMPARE(action->toolTip(), text(control.toolTip));
                continue;
            }
            if (control.role == ui::Role::Separator)
                continue; // the toolbar's, which Qt's toolbar draws
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
            QVERIFY2(face != nullptr, qPrintable(name));
            QCOMPARE(face->role(), accessibleRole(control.role));
            const QString spoken = face->text(QAccessible::Name);
            QVERIFY2(!spoken.isEmpty(), qPrintable(name + ": no name"));
            // A value is named by what it shows; the others as defined.
            if (!control.caption.empty() || !control.name.empty())
                QCOMPARE(spoken, QString::fromStdString(ui::accessibleName(control)));
            // The slider's and the scene's descriptions say where they stand now.
            if (control.role != ui::Role::Slider && control.role != ui::Role::Animation)
                QCOMPARE(face->text(QAccessible::Description), text(control.description));
            QVERIFY2(!face->text(QAccessible::Description).isEmpty() || control.role == ui::Role::Label,
                     qPrintable(name + ": no description"));
        }
        QVERIFY(checked > 30);
        QCOMPARE(accessibleText(controlsOf(mainWindow).optionsButton, QAccessible::Name), QStringLiteral("設定"));
        QCOMPARE(accessibleText(controlsOf(mainWindow).panels[1], QAccessible::Name), QStringLiteral("0.2"));
        // Each button says what its own command does.
        QCOMPARE(accessibleText(controlsOf(mainWindow).resetButton, QAccessible::Description), QStringLiteral("最初のコマに戻します"));
        QCOMPARE(accessibleText(controlsOf(mainWindow).stepButton, QAccessible::Description), QStringLiteral("アニメーションを1コマだけ進めます"));
        QCOMPARE(accessibleText(controlsOf(mainWindow).optionsButton, QAccessible::Description),
                 QStringLiteral("音源の速さと表示の速さを設定します"));
    }

    // The start/pause button speaks for the action it shows now; the menus keep their captions.
    void startPauseButtonFollowsItsAction()
    {
        Program program;
        MainWindow& mainWindow = program.mainWindow;
        const auto spoken = [&] {
            return accessibleText(controlsOf(mainWindow).startPauseButton, QAccessible::Name) + " / "
                + accessibleText(controlsOf(mainWindow).startPauseButton, QAccessible::Description);
        };
        QCOMPARE(spoken(), QStringLiteral("スタート / アニメーションを始めます"));
        controlsOf(mainWindow).startAction->trigger();
        QCOMPARE(spoken(), QStringLiteral("一時停止 / アニメーションを一時停止します"));
        QVERIFY(accessibleText(controlsOf(mainWindow).stepButton, QAccessible::Name) == QStringLiteral("１コマ進む"));
        QVERIFY(QAccessible::queryAccessibleInterface(controlsOf(mainWindow).stepButton)->state().disabled);
        controlsOf(mainWindow).pauseAction->trigger();
        QCOMPARE(spoken(), QStringLiteral("スタート / アニメーションを始めます"));
        QVERIFY(!QAccessible::queryAccessibleInterface(controlsOf(mainWindow).stepButton)->state().disabled);
        QCOMPARE(controlsOf(mainWindow).optionsAction->text(), QStringLiteral("設定(&O)..."));
    }

    // Computed when asked: the scene's description tracks the clock without being told.
    void sceneDescribedWhenAsked()
    {
        Program program;
        MainWindow& mainWindow = program.mainWindow;
        QAccessibleInterface* scene = QAccessible::queryAccessibleInterface(mainWindow.scene());
        QVERIFY(scene != nullptr);
        QCOMPARE(scene->role(), QAccessible::Animation);
        QVERIFY(scene->text(QAccessible::Description).startsWith(QStringLiteral("コマ0。")));
        controlsOf(mainWindow).stepAction->trigger();
        controlsOf(mainWindow).stepAction->trigger();
        QVERIFY(scene->text(QAccessible::Description).startsWith(QStringLiteral("コマ2。")));
    }

    // The edit's description gives the whole numbers that may be typed and the range the arrows
    // step through; the window takes exactly those, and the arrows stop exactly there.
    void frameRateDescriptionSaysWhatIsTaken()
    {
        Program program;
        MainWindow& mainWindow = program.mainWindow;
        QVERIFY(program.show());
        const OptionsDialogControls dialog(program.dialog);
        const QString description = accessibleText(dialog.frameRateEdit, QAccessible::Description);
        const QRegularExpressionMatch typed = QRegularExpression(QStringLiteral("(\\d+)から(\\d+)までの整数を入力")).match(description);
        const QRegularExpressionMatch stepped = QRegularExpression(QStringLiteral("矢印キーでは1ずつ、(\\d+)から(\\d+)まで$")).match(description);
        QVERIFY2(typed.hasMatch() && stepped.hasMatch(), qPrintable(description));

        const auto accepts = [&](int framesPerSecond) {
            program.reporter->messages.clear();
            controlsOf(mainWindow).optionsAction->trigger();
            program.answerOptions(5, QString::number(framesPerSecond), true);
            return program.reporter->messages.isEmpty();
        };
        const int lowest = typed.captured(1).toInt();
        const int highest = typed.captured(2).toInt();
        QVERIFY(accepts(lowest) && accepts(highest));
        QVERIFY(!accepts(lowest - 1) && !accepts(highest + 1));

        dialog.frameRateEdit->setText(QStringLiteral("abc"));
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(dialog.frameRateEdit, Qt::Key_Up);
        QCOMPARE(dialog.frameRateEdit->text(), stepped.captured(2));
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(dialog.frameRateEdit, Qt::Key_Down);
        QCOMPARE(dialog.frameRateEdit->text(), stepped.captured(1));
    }

    void sliderDescriptionFollowsItsPosition()
    {
        Program program;
        QSlider* slider = controlsOf(program.dialog).speedSlider;
        QVERIFY(accessibleText(slider, QAccessible::Description).contains(QStringLiteral("音速の0.5倍")));
        slider->setValue(20);
        QVERIFY(accessibleText(slider, QAccessible::Description).contains(QStringLiteral("音速の2倍")));
        slider->setValue(0);
        QVERIFY(accessibleText(slider, QAccessible::Description).contains(QStringLiteral("音速の0倍")));
    }

    // Under a comma locale a reader hears commas in every number, the step as well as the ratio.
    void sliderDescriptionUsesTheLocaleSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ",";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << ".";
    }

    void sliderDescriptionUsesTheLocaleSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        const DefaultLocaleGuard guard(locale);
        Program program;
        QSlider* slider = controlsOf(program.dialog).speedSlider;
        const QString other = separator == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
        const QRegularExpression otherSeparator(QStringLiteral("\\d") + QRegularExpression::escape(other) + QStringLiteral("\\d"));
        // Written with "_" for the separator.
        for (const auto& [position, ratio] : {std::pair{5, "0_5"}, std::pair{13, "1_3"}, std::pair{20, "2"}}) {
            slider->setValue(position);
            const QString text = accessibleText(slider, QAccessible::Description);
            QVERIFY2(text.contains(QStringLiteral("音速の%1倍").arg(QString::fromLatin1(ratio).replace(QLatin1Char('_'), separator))),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("0") + separator + QStringLiteral("1ずつ")), qPrintable(text));
            QVERIFY2(!text.contains(otherSeparator), qPrintable(text));
        }
    }

    // A screen reader meets the up-down as a spin button: it reads the number, its range and step,
    // changes it, and steps it with the actions, as the arrows would.
    void upDownIsASpinButton()
    {
        Program program;
        UpDown* upDown = controlsOf(program.dialog).frameRateUpDown;
        QLineEdit* edit = controlsOf(program.dialog).frameRateEdit;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(upDown);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::SpinBox);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("表示の速さの増減"));
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("表示の速さを1ずつ増やしたり減らしたりします"));
        QAccessibleValueInterface* value = face->valueInterface();
        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(value != nullptr);
        QVERIFY(actions != nullptr);
        QCOMPARE(value->currentValue().toInt(), 16);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 20);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        const QStringList names = actions->actionNames();
        QVERIFY2(names.contains(QAccessibleActionInterface::increaseAction())
                     && names.contains(QAccessibleActionInterface::decreaseAction()),
                 qPrintable(names.join(", ")));
        // The keys that do the same from the edit, as a reader tells the user.
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::increaseAction()), QStringList{QStringLiteral("Up")});
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::decreaseAction()), QStringList{QStringLiteral("Down")});

        // Up to the end and no further, as a reader pressing "increase" again and again.
        for (int i = 0; i < 6; ++i)
            actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(value->currentValue().toInt(), 20);
        QCOMPARE(edit->text(), QStringLiteral("20"));
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(edit->text(), QStringLiteral("19"));
        // Set directly: within the range as asked, beyond it at the end.
        value->setCurrentValue(3);
        QCOMPARE(edit->text(), QStringLiteral("3"));
        value->setCurrentValue(50);
        QCOMPARE(edit->text(), QStringLiteral("20"));
        value->setCurrentValue(QStringLiteral("abc"));
        QCOMPARE(edit->text(), QStringLiteral("20"));
        // What the user types is what a step starts from, and so the value read.
        edit->setText(QStringLiteral("7"));
        QCOMPARE(value->currentValue().toInt(), 7);
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(edit->text(), QStringLiteral("6"));
        // Text that is no number in the range reads as the last position.
        edit->setText(QStringLiteral("abc"));
        QCOMPARE(value->currentValue().toInt(), 6);
        edit->setText(QStringLiteral("21"));
        QCOMPARE(value->currentValue().toInt(), 6);
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(edit->text(), QStringLiteral("7"));

        // Greyed out, the actions do nothing.
        upDown->setEnabled(false);
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(edit->text(), QStringLiteral("7"));
    }

};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
