// The window as a user sees and hears it, defined once for every view: each control's object name,
// role, caption, tooltip, accessible name and description, the menus and their order, the status
// panels, the options dialog, and every designed number (device-independent pixels at 96 dpi).
// The desktop builds its windows from it and the page's markup and style are made from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command.h"

namespace doppler::ui {

// What a control is, in words every view maps to its own kind of control and to the role a
// screen reader announces.
enum class Role {
    Window,
    MenuBar,
    Menu,
    MenuItem,
    Separator,
    ToolBar,
    ToolButton,
    StatusBar,
    StatusPanel,
    Animation,
    Dialog,
    AlertDialog,
    Label,
    Slider,
    TextEdit,
    SpinButton,
    ArrowButton,
    PushButton,
    TitleButton,
};

// The role's name in camelCase, "spinButton"; the same words the views' tests use.
std::string_view roleName(Role role);

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Control {
    std::string_view objectName;
    Role role;
    // What it shows: '&' marks the access key ("設定(&O)"); "&&" would be a plain '&'.
    std::string_view caption = {};
    std::string_view toolTip = {};
    // What a screen reader calls it, where the caption will not do; empty: the caption's text.
    std::string_view name = {};
    std::string_view description = {};
    // The icon's resource name, without size or extension; empty for none.
    std::string_view icon = {};
    // Where it is designed to stand in its parent; empty where its parent places it.
    Box box = {};
};

// The caption without its access-key marker, "設定(&O)..." → "設定(O)...".
std::string plainCaption(std::string_view caption);
// The access key's letter in upper case, or 0 when the caption has none.
char accessKey(std::string_view caption);
// What a screen reader calls the control: its own name, else its caption's text.
std::string accessibleName(const Control& control);

// ---- the main window ----

inline constexpr std::string_view ApplicationName = "Doppler Effect";

inline constexpr Control MainWindow{
    .objectName = "mainWindow", .role = Role::Window, .caption = ApplicationName,
    .description = "ドップラー効果のアニメーションの画面",
    // Where it first stands on the screen, and its client area below the menu bar.
    .box = {228, 160, 490, 338}};

inline constexpr Control Scene{
    .objectName = "scene", .role = Role::Animation, .name = "ドップラー効果のアニメーション"};

// What a view does with an action besides telling the animation: most do nothing more; one opens
// the options dialog when the animation says it opened, one ends the program when it says so.
enum class ActionKind { Plain, OpensDialog, EndsProgram };

struct CommandAction {
    Control control;
    ActionKind kind = ActionKind::Plain;
};

// One action per command, in the commands' order; menu items and toolbar buttons show these.
inline constexpr std::array<CommandAction, CommandCount> Actions{{
    {{.objectName = "startAction", .role = Role::MenuItem, .caption = "スタート", .toolTip = "スタート",
      .description = "アニメーションを始めます", .icon = "play"}},
    {{.objectName = "pauseAction", .role = Role::MenuItem, .caption = "一時停止", .toolTip = "一時停止",
      .description = "アニメーションを一時停止します", .icon = "pause"}},
    {{.objectName = "stepAction", .role = Role::MenuItem, .caption = "１コマ進む", .toolTip = "１コマ進む",
      .description = "アニメーションを1コマだけ進めます", .icon = "stepforward"}},
    {{.objectName = "resetAction", .role = Role::MenuItem, .caption = "リセット", .toolTip = "リセット",
      .description = "最初のコマに戻します", .icon = "backtostart"}},
    {{.objectName = "optionsAction", .role = Role::MenuItem, .caption = "設定(&O)...", .toolTip = "設定",
      .description = "音源の速さと表示の速さを設定します", .icon = "options"},
     ActionKind::OpensDialog},
    {{.objectName = "exitAction", .role = Role::MenuItem, .caption = "終了(&X)",
      .description = "プログラムを終了します"},
     ActionKind::EndsProgram},
}};

constexpr const Control& actionFor(Command command)
{
    return Actions[indexOf(command)].control;
}

constexpr ActionKind kindOf(Command command)
{
    return Actions[indexOf(command)].kind;
}

// A place in a menu or on the toolbar: a separator, or something that shows a command's action.
struct Slot {
    std::string_view objectName = {}; // the separator's or the button's; empty for a menu item
    bool isSeparator = false;
    Command command = Command::Start;
    std::string_view name = {}; // a button's accessible name, where the action's caption will not do
    // The command a button shows instead while the animation runs, where it swaps.
    std::optional<Command> whileRunning = {};
};

struct Menu {
    Control title;
    std::span<const Slot> entries;
};

inline constexpr Control MenuBar{
    .objectName = "mainMenu", .role = Role::MenuBar, .name = "メニュー", .description = "設定とアクションのメニュー"};

inline constexpr std::array<Slot, 3> SettingsMenuSlots{{
    {.command = Command::Options},
    {.objectName = "settingsSeparator", .isSeparator = true},
    {.command = Command::Exit},
}};
inline constexpr std::array<Slot, 5> ActionMenuSlots{{
    {.command = Command::Start},
    {.command = Command::Pause},
    {.command = Command::Step},
    {.objectName = "actionSeparator", .isSeparator = true},
    {.command = Command::Reset},
}};
// Left to right on the menu bar.
inline constexpr std::array<Menu, 2> Menus{{
    {{.objectName = "settingsMenu", .role = Role::Menu, .caption = "設定(&O)", .name = "設定", .description = "設定と終了"},
     SettingsMenuSlots},
    {{.objectName = "actionMenu", .role = Role::Menu, .caption = "アクション(&A)", .name = "アクション",
      .description = "アニメーションの操作"},
     ActionMenuSlots},
}};

// Over the client area's top strip, full width.
inline constexpr Control ToolBar{
    .objectName = "toolBar", .role = Role::ToolBar, .name = "ツールバー", .description = "アニメーションを操作するボタン",
    .box = {0, 0, 0, 26}};
inline constexpr int ToolButtonWidth = 23;
inline constexpr int ToolButtonHeight = 24;
inline constexpr int ToolSeparatorWidth = 8;
inline constexpr int ToolIconSize = 16;
inline constexpr std::array<Slot, 6> ToolBarSlots{{
    {.objectName = "resetButton", .command = Command::Reset},
    {.objectName = "resetSeparator", .isSeparator = true},
    {.objectName = "startPauseButton", .command = Command::Start, .whileRunning = Command::Pause},
    {.objectName = "stepButton", .command = Command::Step},
    {.objectName = "stepSeparator", .isSeparator = true},
    // The action's caption carries the menu's access key and ellipsis.
    {.objectName = "optionsButton", .command = Command::Options, .name = "設定"},
}};
// A toolbar button: it shows its command's action (caption, tooltip, icon, description), under its
// own object name; a separator is just that.
Control toolBarControl(const Slot& slot);

// The toolbar's button for what does not fit, where a view has one.
inline constexpr Control ToolBarOverflow{
    .objectName = "toolBarOverflow", .role = Role::ToolButton, .name = "ほかのボタン",
    .description = "入りきらないボタンを表示します"};

// Over the client area's bottom strip, full width.
inline constexpr Control StatusBar{
    .objectName = "statusBar", .role = Role::StatusBar, .name = "ステータスバー", .description = "音源の速さと表示の速さ",
    .box = {0, 0, 0, 19}};

enum class Alignment { Left, Centre };

// What a status panel shows: its own caption, or one of the animation's values.
enum class PanelValue { Caption, SpeedRatio, FrameRate };

struct StatusPanel {
    Control control; // a heading's caption is its fixed text; a value's is empty, the animation fills it
    Alignment alignment;
    PanelValue value = PanelValue::Caption;
    // True for the last: as the original platform draws a status bar, it runs to the bar's end,
    // whatever its designed width.
    bool fillsRest = false;
};
// Left to right; each a sunken panel, its text indented 2 pixels.
inline constexpr std::array<StatusPanel, 4> StatusPanels{{
    {{.objectName = "speedHeading", .role = Role::StatusPanel, .caption = "音源の速さ（音速=1）",
      .description = "右の欄の見出し", .box = {0, 0, 150, 19}},
     Alignment::Left},
    {{.objectName = "speedValue", .role = Role::StatusPanel, .description = "音源の速さ。音速を1とした倍率",
      .box = {150, 0, 75, 19}},
     Alignment::Centre, PanelValue::SpeedRatio},
    {{.objectName = "frameRateHeading", .role = Role::StatusPanel, .caption = "表示の速さ（コマ/秒）",
      .description = "右の欄の見出し", .box = {225, 0, 120, 19}},
     Alignment::Left},
    {{.objectName = "frameRateValue", .role = Role::StatusPanel, .description = "表示の速さ。1秒あたりのコマ数",
      .box = {345, 0, 75, 19}},
     Alignment::Centre, PanelValue::FrameRate, true},
}};
inline constexpr int StatusPanelIndent = 2;

// ---- the options dialog ----

inline constexpr Control OptionsDialog{
    .objectName = "optionsDialog", .role = Role::Dialog, .caption = "設定",
    .description = "音源の速さと表示の速さを設定します",
    // Where it first stands on the screen, and its fixed client size.
    .box = {522, 144, 293, 186}};

inline constexpr Control FrameRateLabel{
    .objectName = "frameRateLabel", .role = Role::Label, .caption = "表示の速さ(コマ/秒)", .box = {12, 20, 104, 12}};
// Its description says what may be typed, from the options rule's numbers: frameRateEditControl()
// has it.
inline constexpr Control FrameRateEdit{
    .objectName = "frameRateEdit", .role = Role::TextEdit, .name = "表示の速さ(コマ/秒)", .box = {32, 40, 41, 20}};
inline constexpr Control FrameRateUpDown{
    .objectName = "frameRateUpDown", .role = Role::SpinButton, .name = "表示の速さの増減",
    .description = "表示の速さを1ずつ増やしたり減らしたりします", .box = {73, 40, 15, 20}};
inline constexpr Control UpArrow{
    .objectName = "upArrow", .role = Role::ArrowButton, .name = "増やす", .description = "表示の速さを1増やします"};
inline constexpr Control DownArrow{
    .objectName = "downArrow", .role = Role::ArrowButton, .name = "減らす", .description = "表示の速さを1減らします"};
// A held arrow steps once on the press, again after the delay, then at every interval.
inline constexpr int ArrowRepeatDelayMs = 300;
inline constexpr int ArrowRepeatIntervalMs = 100;
inline constexpr Control SpeedLabel{
    .objectName = "speedLabel", .role = Role::Label, .caption = "音源の速さ（音速=1）", .box = {124, 52, 105, 12}};
// Its description says where it stands: speedSliderDescription().
inline constexpr Control SpeedSlider{
    .objectName = "speedSlider", .role = Role::Slider, .name = "音源の速さ（音速=1）", .box = {108, 80, 150, 41}};
// Page Up and Page Down move this many positions; a tick on both sides every this many.
inline constexpr int SliderPageStep = 2;
inline constexpr int SliderTickInterval = 2;
// Its width follows its text from the designed corner.
inline constexpr Control RatioLabel{
    .objectName = "ratioLabel", .role = Role::Label, .description = "スライダーの位置が表す音源の速さ",
    .box = {264, 86, 0, 15}};
inline constexpr int RatioFontPixels = 15;
// The default button: Enter accepts.
inline constexpr Control OkButton{
    .objectName = "okButton", .role = Role::PushButton, .caption = "OK", .description = "設定を適用して閉じます",
    .box = {104, 144, 75, 25}};
inline constexpr Control CancelButton{
    .objectName = "cancelButton", .role = Role::PushButton, .caption = "Cancel", .description = "設定を適用せずに閉じます",
    .box = {200, 144, 75, 25}};
// The order Tab moves through; the first opening starts on the first.
inline constexpr std::array<const Control*, 5> DialogTabOrder{&SpeedSlider, &OkButton, &CancelButton, &FrameRateEdit,
                                                              &FrameRateUpDown};

// The window's and the dialog's texts, in pixels.
inline constexpr int FontPixels = 12;
// The faces the texts are set in, in both views, the first the designed one; the rest keep Japanese
// from falling back to boxes where it is missing. Proportional faces only: a monospaced one
// (IPAGothic) would make Latin text such as the title and OK look typed.
inline constexpr std::array<std::string_view, 8> FontFamilies{
    "ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", "Meiryo", "VL PGothic"};

// The error box about a rejected setting: titled with the program's name, one button.
inline constexpr Control ErrorBox{.objectName = "errorBox", .role = Role::AlertDialog, .caption = ApplicationName};
inline constexpr Control ErrorOkButton{.objectName = "errorOkButton", .role = Role::PushButton, .caption = "OK"};

// What the frame-rate edit takes, from the options rule's range and the up-down's.
std::string frameRateEditDescription();
// The frame-rate edit as defined, its description included.
const Control& frameRateEditControl();
// Where the slider stands, and how it moves, with the user's decimal separator.
std::string speedSliderDescription(std::int32_t sliderPosition, std::string_view decimalSeparator);

// ---- the lesson's words: a rejected setting's messages, and what a screen reader hears of the scene ----

// A message that quotes the typed text sets it between these; every message ends in the last.
inline constexpr std::string_view QuoteMark = "'";
inline constexpr std::string_view MessageEnd = ".";
inline constexpr std::string_view NotAnIntegerWords = " は整数ではありません";
inline constexpr std::string_view ZeroDivideWords = "0 による浮動小数点数除算";
// Around the slowest and the fastest frame rate the options rule takes.
inline constexpr std::array<std::string_view, 3> FrameRateRangeWords{" は ", " から ", " までの整数ではありません"};

// The scene, in words between its numbers: the frame, the source's speed as a ratio, in pixels a
// frame, the sound's, the frames between fronts, the fronts drawn.
inline constexpr std::array<std::string_view, 7> SceneWords{
    "コマ", "。音源のアヒルは音速の", "倍（1コマに", "ピクセル、音は", "ピクセル）で右へ進み、", "コマごとに波面を出します。波面は", "個。"};
// Then what the fronts look like, indexed by Regime: at rest, below, at and above the speed of sound.
inline constexpr std::array<std::string_view, 4> RegimeWords{
    "音源は止まっていて、波面は同じ中心の半円です。",
    "波面は音源の前で詰まり、後ろで広がっています。",
    "音源は音と同じ速さで、波面はすべて音源の位置で接しています。",
    "音源は音より速く、波面は後ろに残って衝撃波の円錐の縁を作っています。",
};
inline constexpr std::string_view SourceGoneWords = "音源は画面の右の外へ出ました。";

// Said on the error stream when the program finds no display to show its window on.
inline constexpr std::string_view NoDisplayMessage = "doppler-effect: ディスプレイを開けませんでした (could not open the display)";

// ---- what only the browser's page has: its own title bar, and what it says when it cannot run ----

inline constexpr Control FullWindowButton{
    .objectName = "fullWindowButton", .role = Role::TitleButton, .caption = "□", .name = "ウィンドウいっぱいに広げる"};
inline constexpr std::string_view NormalSizeName = "元の大きさに戻す";
inline constexpr Control DialogCloseButton{
    .objectName = "optionsClose", .role = Role::TitleButton, .caption = "×", .name = "閉じる"};
// Where the lesson cannot run, the page says why and what mends it: one note for each cause, its
// first line the heading. The first stands in the markup for when no script runs at all.
inline constexpr std::array<std::string_view, 4> NoScriptNote{
    "このページは、ウェブブラウザーで動く授業用のアニメーション「ドップラー効果」です。",
    "ここではスクリプトが動かないため、アニメーションを表示できません。ファイルのプレビューではなく、Chrome、Edge、Safari などのブラウザーで開いてください。",
    "iPad では、ファイルからは開けません。先生から配られたリンク（https で始まるアドレス）を Safari で開いてください。",
    "学校のサーバーから開いたのにこの文が出るときは、サーバーの設定（Content-Security-Policy）がこのページのスクリプトを止めています。管理者に、このページのスクリプトを許可するよう頼んでください。",
};
inline constexpr std::array<std::string_view, 3> WasmRefusedNote{
    "ここでは、アニメーションを動かせません。",
    "このページは WebAssembly を使います。ページを配るサーバーの設定（Content-Security-Policy）が、それを止めています。",
    "学校の管理者に、このページで WebAssembly を許可する（Content-Security-Policy に 'wasm-unsafe-eval' を加える）よう頼んでください。",
};
inline constexpr std::array<std::string_view, 3> WasmMissingNote{
    "このブラウザーでは、アニメーションを動かせません。",
    "このページは WebAssembly を使いますが、このブラウザーでは WebAssembly が切られています。ブラウザーのセキュリティの設定（JavaScript の最適化を切る設定や、iPad のロックダウンモードなど）か、端末を管理する学校の設定によるものです。",
    "WebAssembly が使える設定のブラウザーで開くか、端末を管理している先生や管理者に、このページで WebAssembly を使えるようにするよう頼んでください。",
};
inline constexpr std::array<std::string_view, 3> StylesRefusedNote{
    "このページは、ここでは正しく表示できません。",
    "ページを配るサーバーの設定（Content-Security-Policy）が、このページのスタイルを止めています。",
    "学校の管理者に、このページのスタイルを許可する（style-src に 'unsafe-inline' か、このページのハッシュを加える）よう頼んでください。",
};
inline constexpr std::array<std::string_view, 2> StartFailedNote{
    "アニメーションを始められませんでした。",
    "ページを開き直してください。直らないときは、新しい版の Chrome、Edge、Safari で開いてください。",
};
// The page's own frame round the window, in CSS pixels: its title bar and its menu bar's height,
// and how wide its error box may grow and must stay.
inline constexpr int PageTitleBarHeight = 26;
inline constexpr int PageMenuBarHeight = 20;
inline constexpr int PageErrorBoxMaxWidth = 420;
inline constexpr int PageErrorBoxMinWidth = 260;
// The notes' text size in the page, in CSS pixels: readable on a tablet held at arm's length.
inline constexpr int PageNoteFontPixels = 15;

// Four sides in CSS pixels, in the order the page's style writes them.
struct Sides {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
};

// The page's title buttons at the right end of a title bar, centred on its height: the last this
// far in from the end, each other this far left of the one after it; their glyphs centred on a line
// this high, the share button's caption this far in from its sides, the button as wide as it needs.
struct TitleButtonSizes {
    int endInset;
    int width;
    int height;
    int gap;
    int lineHeight;
    int captionIndent;
};
inline constexpr TitleButtonSizes PageTitleButton{
    .endInset = 3, .width = 24, .height = 20, .gap = 4, .lineHeight = 16, .captionIndent = 6};

// The page's menu bar and menus: a title's caption this far in from its sides on a line this high;
// a menu at least this wide, its items padded and its separators set in so.
struct MenuSizes {
    int titleIndent;
    int titleLineHeight;
    int minimumWidth;
    Sides padding;
    Sides itemPadding;
    Sides separatorMargin;
};
inline constexpr MenuSizes PageMenu{.titleIndent = 7, .titleLineHeight = 16, .minimumWidth = 140,
                                    .padding = {2, 0, 2, 0}, .itemPadding = {3, 24, 3, 20},
                                    .separatorMargin = {3, 2, 3, 2}};

// The page's toolbar: its buttons this far below its top; a separator's line this far in from its
// left and from the bar's top and bottom.
inline constexpr int PageToolButtonTop = 2;
struct SeparatorLine {
    int left;
    int inset;
};
inline constexpr SeparatorLine PageToolSeparatorLine{.left = 3, .inset = 2};

// A note where the lesson cannot run stands this far in from the client's edges.
inline constexpr Sides PageNotePadding{12, 28, 12, 28};

// The up-down's arrows in the page, drawn as triangles: this wide either side of their tip and half
// that tall, this far in from the left and the top of their button's inside.
struct SpinArrowSizes {
    int halfWidth;
    int left;
    int upTop;
    int downTop;
};
inline constexpr SpinArrowSizes PageSpinArrow{.halfWidth = 4, .left = 3, .upTop = 2, .downTop = 3};
// The frame-rate edit's text, this far in from its sides.
inline constexpr int PageEditIndent = 2;

// The slider's ticks, as Qt draws them: this far in from each end of the slider (the handle's half
// width), this far in from its top and bottom, this long.
struct SliderTicks {
    int endInset;
    int edgeInset;
    int length;
};
inline constexpr SliderTicks PageSliderTicks{.endInset = 7, .edgeInset = 2, .length = 4};
// A label's caption ends this far short of the dialog's right edge.
inline constexpr int PageLabelEndMargin = 4;

// The page's error box: the stop icon's column, the gaps between its rows and its columns, and how
// far in from the box's edges its contents stand.
struct ErrorBoxSizes {
    int iconColumn;
    int rowGap;
    int columnGap;
    Sides padding;
};
inline constexpr ErrorBoxSizes PageErrorBox{.iconColumn = 32, .rowGap = 12, .columnGap = 14, .padding = {20, 16, 12, 16}};

// The share box: the gap between its lines, how far in they stand, and the address's text size,
// larger than the window's so that a class can read it off a projected screen.
struct ShareBoxSizes {
    int gap;
    Sides padding;
    int addressFontPixels;
};
inline constexpr ShareBoxSizes PageShareBox{.gap = 10, .padding = {14, 20, 12, 20}, .addressFontPixels = 16};

// Where the pointer is a finger (a tablet, a touch screen), every control is a target of at least
// the least size square: the bars, the tool buttons and the title buttons grow to the touch size,
// the edit and the up-down to the least size about their designed middle, the up-down's arrows side
// by side, each a square round the same triangle. The menus, which open over the scene and move
// nothing, pad their items to the 44 that tablet guidelines ask for.
struct TouchSizes {
    int targetPixels;
    int leastPixels;
    int menuTitleIndent;
    Sides menuItemPadding;
    // The arrows' tops above their button's middle.
    int upArrowRaise;
    int downArrowRaise;
};
inline constexpr TouchSizes PageTouch{.targetPixels = 32, .leastPixels = 24, .menuTitleIndent = 12,
                                      .menuItemPadding = {16, 28, 16, 20}, .upArrowRaise = 3, .downArrowRaise = 2};
// At the head of the page's file, for a teacher whose learning platform shows the file as its
// source: what it is and how to open it.
inline constexpr std::array<std::string_view, 7> SourceNote{
    "ドップラー効果: 物理の授業のためのアニメーションです。このファイル1つで動くウェブページです。",
    "開き方: Chrome、Edge、Safari などのウェブブラウザーで開いてください。ファイルのプレビューや、学習サービスの添付ファイルの表示では動きません。",
    "iPad: iPad はファイルのままでは開けません。このファイルを学校のウェブサーバーに置き、そのリンク（https で始まるアドレス）を配ってください。",
    "",
    "Doppler Effect: an animation for physics lessons. This one file is a web page.",
    "To open it: open the file in a web browser such as Chrome, Edge or Safari. A file preview or a learning platform's attachment view shows this text instead.",
    "iPad: an iPad cannot open a local HTML file. Put this file on the school's web server and hand out its link (an address beginning with https).",
};
// Served from a web server, the page hands out its own address: a button in its title bar opens a
// box with the address as text and as a QR code, for pupils to open the same lesson.
inline constexpr Control ShareButton{
    .objectName = "shareButton", .role = Role::TitleButton, .caption = "共有(&L)", .name = "このページのリンクを共有",
    .description = "このページのアドレスを文字と QR コードで表示します"};
inline constexpr Control ShareBox{
    .objectName = "shareBox", .role = Role::Dialog, .caption = "共有", .description = "このページのアドレス"};
inline constexpr std::string_view ShareHint = "このアドレスか QR コードで、同じ授業を開けます。";
inline constexpr std::string_view ShareCodeName = "このページのアドレスの QR コード";
inline constexpr Control ShareCloseButton{.objectName = "shareCloseButton", .role = Role::PushButton, .caption = "閉じる"};
inline constexpr Control ShareTitleClose{
    .objectName = "shareTitleClose", .role = Role::TitleButton, .caption = "×", .name = "閉じる"};
inline constexpr std::string_view EndedNote = "プログラムを終了しました。";
inline constexpr Control RestartButton{.objectName = "restartButton", .role = Role::PushButton, .caption = "もう一度開く"};

// Every control of the main window, the options dialog, the error box and the page's own, once
// each, in the order they are defined.
std::span<const Control> everyControl();

} // namespace doppler::ui
