// The window's definition on its own, and the one place its words and ranges are written out: captions and access keys, the descriptions made from the
// rules' numbers, and the definition's own consistency (names once, every command reachable, the
// panels and the dialog's controls where they fit).
#include <QTest>

#include <set>
#include <string>

#include "conversions.h"
#include "optionsmodel.h"
#include "optionsrule.h"
#include "windowdefinition.h"

using namespace doppler;

// Compares the constants and small functions that define the window with literal values, and
// checks that the tables agree among themselves, without opening a window. The _data slots supply
// rows to the test named like them; the other tests walk the tables of controls, menus, toolbar
// slots and status panels directly. A Command ties these together: menu and toolbar slots carry
// one, and actionFor turns it into the control with the words and icon. The tests share no state,
// so they can run in any order. A deliberate change of a word or size in the definition has to be
// made in the literals here too.
class TestWindowDefinition : public QObject {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void sliderDescriptionSaysWhereItStands_data();
    void sliderDescriptionSaysWhereItStands();
    void frameRateEditSaysWhatItTakes();
    void everyControlOnceByName();
    void everyCommandInOneMenuAndItsActionWhole();
    void toolBarShowsTheRunCommands();
    void statusPanelsFollowEachOther();
    void dialogControlsLieInsideIt();
    void messagesAsWritten_data();
    void messagesAsWritten();
    void rangesAndScene();
    void actionsAsWritten_data();
    void actionsAsWritten();
    void barsAsDesigned();
    void pageFrameAsDesigned();
};

void TestWindowDefinition::captions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<char>("key");
    // Only the marker goes from the plain text; the letter and its parentheses stay. The key is
    // reported as a capital, whatever the caption has, as the lower-case row below shows.
    QTest::newRow("menu title") << "設定(&O)" << "設定(O)" << 'O';
    QTest::newRow("with an ellipsis") << "設定(&O)..." << "設定(O)..." << 'O';
    QTest::newRow("lower-case key") << "e&xit" << "exit" << 'X';
    QTest::newRow("key as the last letter") << "Exit&x" << "Exitx" << 'X';
    // A key of '\0' stands for a caption without one.
    QTest::newRow("no key") << "スタート" << "スタート" << '\0';
    // The first pair becomes one ampersand and does not make B the key; the search has to go on to
    // the single marker before C.
    QTest::newRow("a doubled marker is a plain ampersand") << "A&&B (&C)" << "A&B (C)" << 'C';
    // No letter follows the marker, so there is nothing to make a key of and the character is kept
    // as text.
    QTest::newRow("a marker at the end stays") << "A&" << "A&" << '\0';
}

void TestWindowDefinition::captions()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(char, key);
    // The definition works on UTF-8 bytes, so the Japanese captions are converted on the way in
    // and back again for the comparison.
    const std::string utf8 = caption.toStdString();
    QCOMPARE(QString::fromStdString(ui::plainCaption(utf8)), plain);
    QCOMPARE(ui::accessKey(utf8), key);
}

void TestWindowDefinition::sliderDescriptionSaysWhereItStands_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("description");
    QTest::newRow("first opening") << 5 << "." << "いまは音速の0.5倍。左右の矢印キーで0.1ずつ、0から2まで";
    // The separator must reach both numbers in the sentence, the present ratio 1,5 and the step
    // 0,1.
    QTest::newRow("comma locale") << 15 << "," << "いまは音速の1,5倍。左右の矢印キーで0,1ずつ、0から2まで";
    // Whole ratios are spoken without a decimal part: 0 and 2, not 0.0 and 2.0.
    QTest::newRow("at rest") << 0 << "." << "いまは音速の0倍。左右の矢印キーで0.1ずつ、0から2まで";
    QTest::newRow("fastest") << 20 << "." << "いまは音速の2倍。左右の矢印キーで0.1ずつ、0から2まで";
}

void TestWindowDefinition::sliderDescriptionSaysWhereItStands()
{
    QFETCH(int, position);
    QFETCH(QString, separator);
    QFETCH(QString, description);
    QCOMPARE(QString::fromStdString(ui::speedSliderDescription(position, separator.toStdString())), description);
}

void TestWindowDefinition::frameRateEditSaysWhatItTakes()
{
    // Two ranges are named: 1 to 1999 can be typed, while the arrow keys step only from 1 to 20.
    QCOMPARE(QString::fromStdString(ui::frameRateEditDescription()),
             QStringLiteral("1秒あたりのコマ数。1から1999までの整数を入力します。上下の矢印キーでは1ずつ、1から20まで"));
    QCOMPARE(ui::frameRateEditControl().description, ui::frameRateEditDescription());
    // The up-down's own range is the one it steps through.
    const OptionsModel model;
    QCOMPARE(model.frameRateStepper().minimum(), OptionsModel::SteppedFrameRateMinimum);
    QCOMPARE(model.frameRateStepper().maximum(), OptionsModel::SteppedFrameRateMaximum);
}

void TestWindowDefinition::everyControlOnceByName()
{
    // The set holds views, not copies, so the characters of the names must outlive this function's
    // use of them, beyond the loop that collects them.
    std::set<std::string_view> names;
    for (const ui::Control& control : ui::everyControl()) {
        QVERIFY2(!control.objectName.empty(), "every control has an object name");
        // insert reports false in second when the name is already there, so a duplicate fails with
        // that name as the message.
        QVERIFY2(names.insert(control.objectName).second, std::string(control.objectName).c_str());
        QVERIFY2(!ui::roleName(control.role).empty(), std::string(control.objectName).c_str());
    }
    // Each stop in the tab order must be among the controls collected above; they are matched by
    // name, not by address.
    for (const ui::Control* stop : ui::DialogTabOrder)
        QVERIFY(names.contains(stop->objectName));
}

void TestWindowDefinition::everyCommandInOneMenuAndItsActionWhole()
{
    // A multiset, because a plain set would hide a command that is listed twice.
    std::multiset<Command> inMenus;
    for (const ui::Menu& menu : ui::Menus) {
        QVERIFY(ui::accessKey(menu.title.caption) != 0);
        // Emptiness is tested first: front and back are undefined on an empty list, and && stops
        // before them. A separator at either end would divide nothing.
        QVERIFY(!menu.entries.empty() && !menu.entries.front().isSeparator && !menu.entries.back().isSeparator);
        for (const ui::Slot& slot : menu.entries) {
            if (!slot.isSeparator)
                inMenus.insert(slot.command);
        }
    }
    // Goes through the commands by number, from 0 to CommandCount - 1, and not through the menus,
    // so that a command left out of every menu is found with a count of 0. The enumeration must
    // therefore stay without gaps.
    for (std::size_t i = 0; i < CommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        QCOMPARE(inMenus.count(command), std::size_t{1});
        const ui::Control& action = ui::actionFor(command);
        QVERIFY(!action.caption.empty() && !action.description.empty());
        // Everything but 終了 is on the toolbar too, with a tooltip and an icon.
        QCOMPARE(action.icon.empty(), command == Command::Exit);
        QCOMPARE(action.toolTip.empty(), command == Command::Exit);
    }
}

void TestWindowDefinition::toolBarShowsTheRunCommands()
{
    std::set<Command> shown;
    // Adds up the widths to get the right end of the last slot: four buttons of 23 and two
    // separators of 8 make 108.
    int right = 0;
    for (const ui::Slot& slot : ui::ToolBarSlots) {
        const ui::Control button = ui::toolBarControl(slot);
        QCOMPARE(button.objectName, slot.objectName);
        if (slot.isSeparator) {
            QCOMPARE(button.role, ui::Role::Separator);
            right += ui::ToolSeparatorWidth;
            continue;
        }
        shown.insert(slot.command);
        QCOMPARE(button.role, ui::Role::ToolButton);
        // A button takes its description and icon from the action of its command, so menu and
        // toolbar cannot come to differ in them.
        QCOMPARE(button.description, ui::actionFor(slot.command).description);
        QCOMPARE(button.icon, ui::actionFor(slot.command).icon);
        QVERIFY(!ui::accessibleName(button).empty());
        right += ui::ToolButtonWidth;
    }
    // The start button shows pause while running; options and the step are there, exit is not.
    QCOMPARE(shown, (std::set<Command>{Command::Start, Command::Step, Command::Reset, Command::Options}));
    // The last slot must remain the options button. Its spoken name is without the access key and
    // the ellipsis that the menu caption 設定(&O)... has.
    QCOMPARE(QString::fromStdString(ui::accessibleName(ui::toolBarControl(ui::ToolBarSlots.back()))), QStringLiteral("設定"));
    QVERIFY(right <= ui::MainWindow.box.width);
}

void TestWindowDefinition::statusPanelsFollowEachOther()
{
    int left = 0;
    for (const ui::StatusPanel& panel : ui::StatusPanels) {
        // Each panel must start where the one before it ended, with no gap or overlap: 0, 150,
        // 225, 345, and 420 at the end.
        QCOMPARE(panel.control.box.left, left);
        QCOMPARE(panel.control.box.height, ui::StatusBar.box.height);
        left += panel.control.box.width;
        // Compares addresses to recognise the last panel, the one that may take up the remaining
        // width. The loop variable has to be a reference; the address of a copy would never match.
        QCOMPARE(panel.fillsRest, &panel == &ui::StatusPanels.back());
    }
    QVERIFY(left <= ui::MainWindow.box.width);
}

void TestWindowDefinition::dialogControlsLieInsideIt()
{
    // Only the width and height of the dialog are used: its controls are placed relative to its
    // own top left corner, so their limits start at 0.
    const ui::Box client = ui::OptionsDialog.box;
    for (const ui::Control* control : {&ui::FrameRateLabel, &ui::FrameRateEdit, &ui::FrameRateUpDown, &ui::SpeedLabel,
                                       &ui::SpeedSlider, &ui::RatioLabel, &ui::OkButton, &ui::CancelButton}) {
        const ui::Box box = control->box;
        QVERIFY2(box.left >= 0 && box.top >= 0 && box.left + box.width <= client.width
                     && box.top + box.height <= client.height && box.height > 0,
                 std::string(control->objectName).c_str());
    }
    // The up-down stands right of its edit, at its height.
    QCOMPARE(ui::FrameRateUpDown.box.left, ui::FrameRateEdit.box.left + ui::FrameRateEdit.box.width);
    QCOMPARE(ui::FrameRateUpDown.box.top, ui::FrameRateEdit.box.top);
    QCOMPARE(ui::FrameRateUpDown.box.height, ui::FrameRateEdit.box.height);
}

// The messages a rejected setting is reported with, in the parts they are written in: the one place
// their words and the frame-rate range's bounds are written out; the other tests take them from here.
void TestWindowDefinition::messagesAsWritten_data()
{
    // Names the function that makes the message; messagesAsWritten translates it. The remaining
    // columns are the text typed and the parts expected back.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("quotes");
    QTest::addColumn<QString>("after");
    QTest::newRow("not an integer") << "notAnInteger" << "abc" << "'" << true << "' は整数ではありません";
    // An empty entry is still quoted, as ''. The quoted part is then present but empty, which is
    // not the same as absent, as in the zero row.
    QTest::newRow("not an integer, empty") << "notAnInteger" << "" << "'" << true << "' は整数ではありません";
    // The typed text equals the closing part. It must come back whole as the quoted part, which
    // looking for the closing words in the joined text could not ensure.
    QTest::newRow("the message's own words typed")
        << "notAnInteger" << "' は整数ではありません" << "'" << true << "' は整数ではありません";
    QTest::newRow("zero") << "zeroDivide" << "" << "0 による浮動小数点数除算" << false << "";
    // The two range rows lie on either side of 1 to 1999: -5 below it, 2000 just above.
    QTest::newRow("out of range") << "frameRateRange" << "-5" << "'" << true << "' は 1 から 1999 までの整数ではありません";
    QTest::newRow("out of range, above") << "frameRateRange" << "2000" << "'" << true
                                         << "' は 1 から 1999 までの整数ではありません";
}

void TestWindowDefinition::messagesAsWritten()
{
    QFETCH(QString, message);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(bool, quotes);
    QFETCH(QString, after);
    const std::string text = typed.toStdString();
    // A name that is neither of the first two falls through to the range message, so a new kind of
    // row needs its own branch here.
    const UserMessage made = message == QLatin1String("notAnInteger") ? notAnIntegerMessage(text)
        : message == QLatin1String("zeroDivide")                       ? zeroDivideMessage()
                                                                       : frameRateRangeMessage(text);
    QCOMPARE(QString::fromStdString(made.before), before);
    // Must come before the dereference below: on a mismatch QCOMPARE leaves the function, so the
    // optional is known to hold a value when quotes is true.
    QCOMPARE(made.quoted.has_value(), quotes);
    if (quotes)
        QCOMPARE(QString::fromStdString(*made.quoted), typed);
    QCOMPARE(QString::fromStdString(made.after), after);
    // The joined text is the three parts and nothing else, for example ' + abc + ' は整数ではありません. The
    // full stop of MessageEnd is not in it.
    QCOMPARE(QString::fromStdString(made.text()), before + (quotes ? typed : QString()) + after);
    QCOMPARE(QString::fromUtf8(ui::MessageEnd.data(), qsizetype(ui::MessageEnd.size())), QStringLiteral("."));
}

// The ranges the dialog's controls and the options rule take, as the rule's message and the edit's
// description say them.
void TestWindowDefinition::rangesAndScene()
{
    QCOMPARE(SlowestFrameRate, 1);
    QCOMPARE(FastestFrameRate, 1999);
    QCOMPARE(OptionsModel::SliderMinimum, 0);
    QCOMPARE(OptionsModel::SliderMaximum, 20);
    QCOMPARE(OptionsModel::FirstFrameRate, 16);
    // This test fixes the number of wordings and their closing 。 but not the words themselves.
    QCOMPARE(ui::RegimeWords.size(), std::size_t{4});
    for (const std::string_view words : ui::RegimeWords)
        QVERIFY(!words.empty() && words.ends_with("。"));
}

// The actions' words and pictures, written out once: the views' tests take them from the definition.
void TestWindowDefinition::actionsAsWritten_data()
{
    // Commands and kinds travel through the table as int and are cast back in the test, so the
    // enumerations need not be registered with Qt's meta-type system.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("kind");
    const int plain = int(ui::ActionKind::Plain);
    QTest::newRow("start") << int(Command::Start) << "startAction" << "スタート" << "スタート" << "play" << plain;
    QTest::newRow("pause") << int(Command::Pause) << "pauseAction" << "一時停止" << "一時停止" << "pause" << plain;
    // The digit is the full-width １; an ordinary 1 looks similar but would not compare equal.
    QTest::newRow("single step") << int(Command::Step) << "stepAction" << "１コマ進む" << "１コマ進む" << "stepforward"
                                 << plain;
    QTest::newRow("reset") << int(Command::Reset) << "resetAction" << "リセット" << "リセット" << "backtostart" << plain;
    // The tooltip is the bare word, while the menu caption adds the access key and the ellipsis.
    QTest::newRow("options: the menu item's caption") << int(Command::Options) << "optionsAction" << "設定(&O)..."
                                                      << "設定" << "options" << int(ui::ActionKind::OpensDialog);
    QTest::newRow("exit: no hint, no icon") << int(Command::Exit) << "exitAction" << "終了(&X)" << "" << ""
                                            << int(ui::ActionKind::EndsProgram);
}

void TestWindowDefinition::actionsAsWritten()
{
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);
    QFETCH(int, kind);
    // A string_view need not end in a zero byte, so its length is passed along.
    const auto text = [](std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); };
    const ui::Control& action = ui::actionFor(static_cast<Command>(command));
    QCOMPARE(text(action.objectName), name);
    QCOMPARE(text(action.caption), caption);
    QCOMPARE(text(action.toolTip), toolTip);
    QCOMPARE(text(action.icon), icon);
    QCOMPARE(int(ui::kindOf(static_cast<Command>(command))), kind);
}

// The menus, the toolbar and the status bar as designed, written out once.
void TestWindowDefinition::barsAsDesigned()
{
    const auto text = [](std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); };
    QStringList menus;
    for (const ui::Menu& menu : ui::Menus) {
        // Each menu is flattened into one line, its title followed by the object names of its
        // entries. Comparing whole lines checks the order as well as the contents.
        QStringList entries{text(menu.title.caption)};
        for (const ui::Slot& slot : menu.entries)
            entries << (slot.isSeparator ? text(slot.objectName) : text(ui::actionFor(slot.command).objectName));
        menus << entries.join(QLatin1Char(' '));
    }
    QCOMPARE(menus, (QStringList{QStringLiteral("設定(&O) optionsAction settingsSeparator exitAction"),
                                 QStringLiteral("アクション(&A) startAction pauseAction stepAction actionSeparator resetAction")}));

    // Buttons 23 wide and separators 8: reset, a gap, start, step, a gap, options.
    QStringList tools;
    int left = 0;
    for (const ui::Slot& slot : ui::ToolBarSlots) {
        // The position is noted before the slot's own width is added. After resetButton at 0 come
        // 23, then 23 + 8 = 31 for startPauseButton and 31 + 23 = 54 for stepButton.
        tools << text(slot.objectName) + QLatin1Char('@') + QString::number(left);
        left += slot.isSeparator ? ui::ToolSeparatorWidth : ui::ToolButtonWidth;
    }
    QCOMPARE(tools, (QStringList{QStringLiteral("resetButton@0"), QStringLiteral("resetSeparator@23"),
                                 QStringLiteral("startPauseButton@31"), QStringLiteral("stepButton@54"),
                                 QStringLiteral("stepSeparator@77"), QStringLiteral("optionsButton@85")}));
    QCOMPARE(ui::ToolButtonHeight, 24);
    QCOMPARE(ui::ToolBar.box.height, 26);
    QCOMPARE(ui::StatusBar.box.height, 19);

    QStringList panels;
    for (const ui::StatusPanel& panel : ui::StatusPanels) {
        const ui::Box box = panel.control.box;
        // The last arg takes two strings at once, so %4 and %5 are filled in one pass and a
        // percent sign in the first could not be mistaken for a place to fill.
        panels << QStringLiteral("%1 %2+%3 %4 %5")
                      .arg(text(panel.control.objectName))
                      .arg(box.left)
                      .arg(box.width)
                      .arg(panel.alignment == ui::Alignment::Left ? QStringLiteral("left") : QStringLiteral("centre"),
                           text(panel.control.caption));
    }
    // The value panels have no caption in the definition, so their lines end in a space, which has
    // to stay in the literals.
    QCOMPARE(panels, (QStringList{QStringLiteral("speedHeading 0+150 left 音源の速さ（音速=1）"),
                                  QStringLiteral("speedValue 150+75 centre "),
                                  QStringLiteral("frameRateHeading 225+120 left 表示の速さ（コマ/秒）"),
                                  QStringLiteral("frameRateValue 345+75 centre ")}));
}

// The page's own frame round the window, and its sizes for a finger: each control a target of at
// least 24 × 24 CSS pixels, the least that accessibility guidance asks for.
void TestWindowDefinition::pageFrameAsDesigned()
{
    QCOMPARE(ui::PageTitleBarHeight, 26);
    QCOMPARE(ui::PageMenuBarHeight, 20);
    // The inner parentheses keep the commas in the braces from being read as further macro
    // arguments.
    QCOMPARE((QList<int>{ui::PageTitleButton.endInset, ui::PageTitleButton.width, ui::PageTitleButton.height}),
             (QList<int>{3, 24, 20}));
    // The order is least and greatest width, icon column, row and column gap, then the padding
    // clockwise from the top.
    QCOMPARE((QList<int>{ui::PageErrorBoxMinWidth, ui::PageErrorBoxMaxWidth, ui::PageErrorBox.iconColumn,
                         ui::PageErrorBox.rowGap, ui::PageErrorBox.columnGap, ui::PageErrorBox.padding.top,
                         ui::PageErrorBox.padding.right, ui::PageErrorBox.padding.bottom, ui::PageErrorBox.padding.left}),
             (QList<int>{260, 420, 32, 12, 14, 20, 16, 12, 16}));
    QCOMPARE(ui::PageNoteFontPixels, 15);
    // The title button is drawn 24 by 20, lower than this least size. Together with the title
    // bar's height of 26 checked below, leastPixels can only lie between 24 and 26.
    QVERIFY(ui::PageTouch.leastPixels >= 24);
    QVERIFY(ui::PageTouch.targetPixels >= ui::PageTouch.leastPixels);
    // The title bar holds a title button grown to the least size.
    QVERIFY(ui::PageTitleBarHeight >= ui::PageTouch.leastPixels);
}

// Runs the tests without an application object. The moc file has to be included after the class
// because Q_OBJECT is used in a source file, not a header.
QTEST_APPLESS_MAIN(TestWindowDefinition)
#include "tst_windowdefinition.moc"
