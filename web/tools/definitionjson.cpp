// Writes the window's definition as JSON on its standard output, for the script that makes the
// page's markup and style and for the page's tests: the same texts, roles and numbers the desktop
// builds its windows from. With it goes what the page's scripts and the lesson's module say to each
// other.
#include <cstdio>
#include <string>
#include <string_view>

#include "lessonprotocol.h"
#include "optionsmodel.h"
#include "optionsrule.h"
#include "windowdefinition.h"

namespace {

using namespace doppler::ui;
using doppler::OptionsModel;

// Turns any text into a JSON string with its quotes. The quote mark, the backslash and bytes below
// 0x20 are escaped, as JSON requires; all others are copied as they stand, so the bytes of a
// multi-byte UTF-8 character stay together. Keys built from names go through here as well as
// values.
std::string quoted(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, would pass the test below
        // 0x20 and would then index Hex out of range; the unsigned copy prevents both.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            json += "\\u00";
            json += Hex[byte >> 4];
            json += Hex[byte & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string box(const Box& b)
{
    return "{\"left\":" + std::to_string(b.left) + ",\"top\":" + std::to_string(b.top) + ",\"width\":"
        + std::to_string(b.width) + ",\"height\":" + std::to_string(b.height) + "}";
}

std::string control(const Control& c)
{
    const char key = accessKey(c.caption);
    return "{\"role\":" + quoted(roleName(c.role)) + ",\"caption\":" + quoted(c.caption)
        + ",\"plainCaption\":" + quoted(plainCaption(c.caption)) + ",\"accessKey\":" + quoted(key ? std::string(1, key) : "")
        + ",\"toolTip\":" + quoted(c.toolTip) + ",\"name\":" + quoted(accessibleName(c))
        + ",\"description\":" + quoted(c.description) + ",\"icon\":" + quoted(c.icon) + ",\"box\":" + box(c.box) + "}";
}

// What a view does with the action besides telling the animation, as the page's script names it.
std::string_view kindName(ActionKind kind)
{
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a kind added later. The return after the switch serves a value outside the named kinds.
    switch (kind) {
    case ActionKind::Plain: return "plain";
    case ActionKind::OpensDialog: return "opensDialog";
    case ActionKind::EndsProgram: return "endsProgram";
    }
    return "plain";
}

// Writes one entry of a menu or of the tool bar. A separator has the single key "separator"; a
// command has "action", "command" and "kind", with "button" and "whileRunning" present only when
// the slot has them, so a reader must allow for their absence.
std::string slot(const Slot& s)
{
    if (s.isSeparator)
        return "{\"separator\":" + quoted(s.objectName) + "}";
    std::string json = "{\"action\":" + quoted(actionFor(s.command).objectName)
        + ",\"command\":" + std::to_string(doppler::indexOf(s.command)) + ",\"kind\":" + quoted(kindName(kindOf(s.command)));
    if (!s.objectName.empty())
        json += ",\"button\":" + quoted(s.objectName);
    // whileRunning may be empty, so it is dereferenced only inside this test. The nested object
    // repeats the three keys above for the second command, each worked out from that command and
    // not from the slot's first one.
    if (s.whileRunning)
        json += ",\"whileRunning\":{\"action\":" + quoted(actionFor(*s.whileRunning).objectName) + ",\"command\":"
            + std::to_string(doppler::indexOf(*s.whileRunning)) + ",\"kind\":" + quoted(kindName(kindOf(*s.whileRunning)))
            + "}";
    return json + "}";
}

// Joins the results of write into a JSON array. Each result must already be finished JSON, since
// it is inserted unchanged: quoted serves for plain texts, and slot or a lambda for anything
// larger. An empty range gives [].
template <typename Range, typename Write>
std::string list(const Range& range, Write write)
{
    std::string json = "[";
    for (const auto& item : range) {
        // The opening bracket alone has length 1, so a greater length means an item has been
        // written and a comma is due.
        if (json.size() > 1)
            json += ",";
        json += write(item);
    }
    return json + "]";
}

// Gives one member without braces, such as "gap":2 for the name gap and the value 2. The caller
// adds the braces and the commas between members.
std::string number(std::string_view name, long long value)
{
    return quoted(name) + ":" + std::to_string(value);
}

// Each name with its number, as a script's lookup object.
template <typename Range, typename Value>
std::string numbered(const Range& range, Value value)
{
    std::string json = "{";
    long long index = 0;
    for (const auto& item : range) {
        if (json.size() > 1)
            json += ",";
        // Here value returns a whole member, name and colon included, not just the number. The
        // index starts at 0 and goes up by one per item; a callback that takes its number from the
        // item itself ignores it.
        json += value(item, index++);
    }
    return json + "}";
}

// The order is top, right, bottom, left, the same as in CSS shorthand for padding and margin,
// whatever the order of the fields in Sides.
std::string sides(const Sides& s)
{
    return "[" + std::to_string(s.top) + "," + std::to_string(s.right) + "," + std::to_string(s.bottom) + ","
        + std::to_string(s.left) + "]";
}

// The second argument must be finished JSON, as it is not quoted or escaped here. It need not be
// an object: callers also pass arrays from sides and list, and strings from quoted.
std::string object(std::string_view name, const std::string& json)
{
    return quoted(name) + ":" + json;
}

// The numbers that only the page's own frame and boxes have, grouped as the definition groups them.
std::string pageSizes()
{
    // The braces and commas of every group below are written by hand, and nothing here checks
    // them. A group added or removed must take its comma with it, or the whole output stops being
    // valid JSON.
    const TitleButtonSizes& title = PageTitleButton;
    const MenuSizes& menu = PageMenu;
    const TouchSizes& touch = PageTouch;
    return "{" + object("titleButton", "{" + number("endInset", title.endInset) + "," + number("width", title.width) + ","
                   + number("height", title.height) + "," + number("gap", title.gap) + ","
                   + number("lineHeight", title.lineHeight) + "," + number("captionIndent", title.captionIndent) + "}")
        + "," + object("menu", "{" + number("titleIndent", menu.titleIndent) + "," + number("titleLineHeight", menu.titleLineHeight)
                   + "," + number("minimumWidth", menu.minimumWidth) + "," + object("padding", sides(menu.padding)) + ","
                   + object("itemPadding", sides(menu.itemPadding)) + "," + object("separatorMargin", sides(menu.separatorMargin)) + "}")
        + "," + number("toolButtonTop", PageToolButtonTop) + ","
        + object("toolSeparatorLine", "{" + number("left", PageToolSeparatorLine.left) + ","
                   + number("inset", PageToolSeparatorLine.inset) + "}")
        + "," + object("notePadding", sides(PageNotePadding)) + ","
        + object("spinArrow", "{" + number("halfWidth", PageSpinArrow.halfWidth) + "," + number("left", PageSpinArrow.left)
                   + "," + number("upTop", PageSpinArrow.upTop) + "," + number("downTop", PageSpinArrow.downTop) + "}")
        + "," + number("editIndent", PageEditIndent) + ","
        + object("sliderTicks", "{" + number("endInset", PageSliderTicks.endInset) + "," + number("edgeInset", PageSliderTicks.edgeInset)
                   + "," + number("length", PageSliderTicks.length) + "}")
        + "," + number("labelEndMargin", PageLabelEndMargin) + ","
        + object("errorBox", "{" + number("iconColumn", PageErrorBox.iconColumn) + "," + number("rowGap", PageErrorBox.rowGap)
                   + "," + number("columnGap", PageErrorBox.columnGap) + "," + object("padding", sides(PageErrorBox.padding)) + "}")
        + "," + object("shareBox", "{" + number("gap", PageShareBox.gap) + "," + object("padding", sides(PageShareBox.padding))
                   + "," + number("addressFontPixels", PageShareBox.addressFontPixels) + "}")
        + "," + object("touch", "{" + number("targetPixels", touch.targetPixels) + "," + number("leastPixels", touch.leastPixels)
                   + "," + number("menuTitleIndent", touch.menuTitleIndent) + ","
                   + object("menuItemPadding", sides(touch.menuItemPadding)) + "," + number("upArrowRaise", touch.upArrowRaise)
                   + "," + number("downArrowRaise", touch.downArrowRaise) + "}")
        + "}";
}

// A rejected setting's messages in their words, with the frame rates the options rule takes, for
// the page's tests to build what each message says.
std::string messages()
{
    // The words for the frame rate range go out as an array of pieces, while the other messages
    // are single strings. The two limits are plain numbers beside them.
    return "{" + object("quoteMark", quoted(QuoteMark)) + "," + object("messageEnd", quoted(MessageEnd)) + ","
        + object("notAnInteger", quoted(NotAnIntegerWords)) + "," + object("zeroDivide", quoted(ZeroDivideWords)) + ","
        + object("frameRateRange", list(FrameRateRangeWords, quoted)) + ","
        + number("slowestFrameRate", doppler::SlowestFrameRate) + "," + number("fastestFrameRate", doppler::FastestFrameRate)
        + "}";
}

// For Action and Word the number is the name's position in its table, so moving or inserting a
// name renumbers those after it. Told takes its numbers from the bit stored with each name, so the
// order there does not matter.
std::string lessonProtocol()
{
    using namespace lessonprotocol;
    const auto byIndex = [](std::string_view name, long long index) { return number(name, index); };
    return "{\"Action\":" + numbered(ActionNames, byIndex) + ",\"Word\":" + numbered(WordNames, byIndex)
        + ",\"Told\":" + numbered(ToldNames, [](const NamedBit& told, long long) { return number(told.name, told.bit); })
        + ",\"Lists\":" + numbered(Lists, [](const List& l, long long) {
              // A list is keyed by the name of the word at index l.at, which must lie within
              // WordNames. With l.at equal to 3, the key is the name that "Word" maps to 3. Its
              // value is an array of [name, kind] pairs in field order.
              return quoted(WordNames[l.at]) + ":" + list(l.fields, [](const Field& field) {
                  return "[" + quoted(field.name) + "," + quoted(field.kind == FieldKind::Text ? "text" : "number") + "]";
              });
          })
        + "}";
}

} // namespace

// Builds the whole definition in one string, section by section, and writes it once at the end.
// Controls are described in full under their object names; the actions, menus, status panels and
// tab order then refer to controls by those names.
int main()
{
    std::string json = "{\"controls\":{";
    // A flag is needed here because json already holds its opening text, so the length test used
    // in list would put a comma before the first control. Object names have to differ, since a
    // JSON parser usually keeps just the last of two equal keys.
    bool first = true;
    for (const Control& c : everyControl()) {
        json += (first ? "" : ",") + quoted(c.objectName) + ":" + control(c);
        first = false;
    }
    json += "},\"actions\":" + list(Actions, [](const CommandAction& a) { return quoted(a.control.objectName); });
    json += ",\"menus\":" + list(Menus, [](const Menu& m) {
        return "{\"title\":" + quoted(m.title.objectName) + ",\"slots\":" + list(m.entries, slot) + "}";
    });
    json += ",\"toolBarSlots\":" + list(ToolBarSlots, slot);
    // Each panel is reduced to what the page has to choose between: any value other than Caption
    // counts as shown, and any alignment other than Left is written as "centre".
    json += ",\"statusPanels\":" + list(StatusPanels, [](const StatusPanel& p) {
        return "{\"control\":" + quoted(p.control.objectName) + ",\"showsValue\":"
            + (p.value == PanelValue::Caption ? "false" : "true") + ",\"alignment\":"
            + quoted(p.alignment == Alignment::Left ? "left" : "centre") + ",\"fillsRest\":" + (p.fillsRest ? "true" : "false") + "}";
    });
    // The ratio each slider position stands for, written with a full stop: the page's slider takes
    // these as its values, so that what a screen reader hears is the ratio the dialog shows.
    std::string sliderValues;
    // Both ends are included, and the entries follow the positions: the first belongs to
    // SliderMinimum, the next to SliderMinimum + 1. They are parted by single spaces, so a ratio
    // text must not contain one.
    for (auto position = OptionsModel::SliderMinimum; position <= OptionsModel::SliderMaximum; ++position)
        sliderValues += (sliderValues.empty() ? "" : " ") + OptionsModel::ratioTextFor(position, ".");
    json += ",\"sliderValues\":" + quoted(sliderValues);
    // The table holds pointers, which are followed without a test, so no entry may be null. The
    // array keeps the table's order, which is its meaning.
    json += ",\"dialogTabOrder\":" + list(DialogTabOrder, [](const Control* c) { return quoted(c->objectName); });
    json += ",\"fontFamilies\":" + list(FontFamilies, quoted);
    // These numbers lie flat in one object, drawn from both the window definition and
    // OptionsModel, so each key must be distinct; the page's own sizes are grouped separately
    // under "page".
    json += ",\"numbers\":{" + number("toolButtonWidth", ToolButtonWidth) + "," + number("toolButtonHeight", ToolButtonHeight)
        + "," + number("toolSeparatorWidth", ToolSeparatorWidth) + "," + number("toolIconSize", ToolIconSize) + ","
        + number("statusPanelIndent", StatusPanelIndent) + "," + number("arrowRepeatDelayMs", ArrowRepeatDelayMs) + ","
        + number("arrowRepeatIntervalMs", ArrowRepeatIntervalMs) + "," + number("sliderMinimum", OptionsModel::SliderMinimum)
        + "," + number("sliderMaximum", OptionsModel::SliderMaximum) + "," + number("sliderPageStep", SliderPageStep) + ","
        + number("sliderTickInterval", SliderTickInterval) + ","
        + number("steppedFrameRateMinimum", OptionsModel::SteppedFrameRateMinimum) + ","
        + number("steppedFrameRateMaximum", OptionsModel::SteppedFrameRateMaximum) + ","
        + number("firstSliderPosition", OptionsModel::FirstSliderPosition) + ","
        + number("firstFrameRate", OptionsModel::FirstFrameRate) + "," + number("fontPixels", FontPixels) + "," + number("ratioFontPixels", RatioFontPixels) + ","
        + number("pageNoteFontPixels", PageNoteFontPixels) + "," + number("pageTitleBarHeight", PageTitleBarHeight) + ","
        + number("pageMenuBarHeight", PageMenuBarHeight) + "," + number("pageErrorBoxMaxWidth", PageErrorBoxMaxWidth) + ","
        + number("pageErrorBoxMinWidth", PageErrorBoxMinWidth) + "}";
    json += ",\"texts\":{\"applicationName\":" + quoted(ApplicationName) + ",\"normalSizeName\":" + quoted(NormalSizeName)
        + ",\"endedNote\":" + quoted(EndedNote) + ",\"sourceNote\":" + list(SourceNote, quoted)
        + ",\"shareHint\":" + quoted(ShareHint) + ",\"shareCodeName\":" + quoted(ShareCodeName) + "}";
    // Each note is an array of texts, even if it has only one, so a reader can treat all five
    // alike.
    json += ",\"pageNotes\":{\"noScript\":" + list(NoScriptNote, quoted) + ",\"wasmRefused\":" + list(WasmRefusedNote, quoted)
        + ",\"wasmMissing\":" + list(WasmMissingNote, quoted) + ",\"stylesRefused\":" + list(StylesRefusedNote, quoted)
        + ",\"startFailed\":" + list(StartFailedNote, quoted) + "}";
    json += ",\"page\":" + pageSizes();
    json += ",\"messages\":" + messages();
    // The last brace closes the object opened at the start of main; a section added later has to
    // come before it.
    json += ",\"lessonProtocol\":" + lessonProtocol() + "}\n";
    // fputs stops at a zero byte, but quoted would have escaped one inside a text, so no text can
    // cut the output short.
    std::fputs(json.c_str(), stdout);
    return 0;
}
