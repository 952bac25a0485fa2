// The texts of the window definition that are made from numbers, and reading its captions.
#include "windowdefinition.h"

#include <vector>

#include "optionsmodel.h"
#include "optionsrule.h"

namespace doppler::ui {

std::string_view roleName(Role role)
{
    switch (role) {
    case Role::Window: return "window";
    case Role::MenuBar: return "menuBar";
    case Role::Menu: return "menu";
    case Role::MenuItem: return "menuItem";
    case Role::Separator: return "separator";
    case Role::ToolBar: return "toolBar";
    case Role::ToolButton: return "toolButton";
    case Role::StatusBar: return "statusBar";
    case Role::StatusPanel: return "statusPanel";
    case Role::Animation: return "animation";
    case Role::Dialog: return "dialog";
    case Role::AlertDialog: return "alertDialog";
    case Role::Label: return "label";
    case Role::Slider: return "slider";
    case Role::TextEdit: return "textEdit";
    case Role::SpinButton: return "spinButton";
    case Role::ArrowButton: return "arrowButton";
    case Role::PushButton: return "pushButton";
    case Role::TitleButton: return "titleButton";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new role lacks its name here.
    return "";
}

std::string plainCaption(std::string_view caption)
{
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Drops the marker and copies the next character unexamined, so "&&" leaves one '&'. A '&'
        // at the very end marks nothing and is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

char accessKey(std::string_view caption)
{
    // Stops one short of the end, since a marker needs a character after it. Written as i + 1
    // because size() - 1 would wrap round for an empty caption.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        const char key = caption[i + 1];
        if (key == '&') {
            // Steps over the second '&' of a pair, so that "&&O" is not taken for the access key
            // O.
            ++i;
            continue;
        }
        return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
    }
    return 0;
}

std::string accessibleName(const Control& control)
{
    // A name of its own is used as it stands; only a caption has its '&' markers taken out.
    return control.name.empty() ? plainCaption(control.caption) : std::string(control.name);
}

// What may be typed is wider than what the arrows step through.
std::string frameRateEditDescription()
{
    // The typed limits and the arrows' limits come from separate constants, so the text follows a
    // change to either.
    return "1秒あたりのコマ数。" + std::to_string(SlowestFrameRate) + "から" + std::to_string(FastestFrameRate)
        + "までの整数を入力します。上下の矢印キーでは1ずつ、" + std::to_string(OptionsModel::SteppedFrameRateMinimum)
        + "から" + std::to_string(OptionsModel::SteppedFrameRateMaximum) + "まで";
}

// Every number in it with the separator the ratio beside the slider shows.
std::string speedSliderDescription(std::int32_t sliderPosition, std::string_view decimalSeparator)
{
    const auto ratio = [decimalSeparator](std::int32_t position) {
        return OptionsModel::ratioTextFor(position, decimalSeparator);
    };
    // The step is given as the ratio one position above the minimum, which is right only while the
    // minimum itself stands for a ratio of 0.
    return "いまは音速の" + ratio(sliderPosition) + "倍。左右の矢印キーで" + ratio(OptionsModel::SliderMinimum + 1)
        + "ずつ、" + ratio(OptionsModel::SliderMinimum) + "から" + ratio(OptionsModel::SliderMaximum) + "まで";
}

const Control& frameRateEditControl()
{
    // Control holds only a view of its description, so the string must outlive it: both are
    // static, and the string is built first because the lambda reads it.
    static const std::string description = frameRateEditDescription();
    static const Control edit = [] {
        Control control = FrameRateEdit;
        control.description = description;
        return control;
    }();
    return edit;
}

Control toolBarControl(const Slot& slot)
{
    // A separator returns before actionFor, as its command is just the default, Start, and means
    // nothing.
    if (slot.isSeparator)
        return Control{.objectName = slot.objectName, .role = Role::Separator};
    const Control& action = actionFor(slot.command);
    // The name comes from the slot, not the action: where it is empty, accessibleName falls back
    // to the caption. The box carries only the size, with left and top at 0.
    return Control{.objectName = slot.objectName, .role = Role::ToolButton, .caption = action.caption,
                   .toolTip = action.toolTip, .name = slot.name, .description = action.description, .icon = action.icon,
                   .box = {0, 0, ToolButtonWidth, ToolButtonHeight}};
}

std::span<const Control> everyControl()
{
    // Built on the first call and unchanged afterwards, so the returned span stays valid for later
    // callers. A control newly defined in the header has to be added here by hand unless it
    // belongs to one of the arrays looped over.
    static const std::vector<Control> controls = [] {
        std::vector<Control> all{MainWindow, Scene};
        for (const CommandAction& action : Actions)
            all.push_back(action.control);
        all.push_back(MenuBar);
        for (const Menu& menu : Menus) {
            all.push_back(menu.title);
            for (const Slot& slot : menu.entries) {
                // The other entries show actions already added from Actions; adding them again
                // would list those controls twice.
                if (slot.isSeparator)
                    all.push_back(Control{.objectName = slot.objectName, .role = Role::Separator});
            }
        }
        all.push_back(ToolBar);
        // Unlike menu items, toolbar buttons have object names of their own, so each slot is
        // added, separators included.
        for (const Slot& slot : ToolBarSlots)
            all.push_back(toolBarControl(slot));
        all.push_back(ToolBarOverflow);
        all.push_back(StatusBar);
        for (const StatusPanel& panel : StatusPanels)
            all.push_back(panel.control);
        // Takes frameRateEditControl() rather than FrameRateEdit, whose description is empty.
        // SpeedSlider goes in without one, because its description depends on where the slider
        // stands.
        all.insert(all.end(), {OptionsDialog, FrameRateLabel, frameRateEditControl(), FrameRateUpDown, UpArrow, DownArrow,
                               SpeedLabel, SpeedSlider, RatioLabel, OkButton, CancelButton, ErrorBox, ErrorOkButton,
                               FullWindowButton, DialogCloseButton, RestartButton, ShareButton, ShareBox,
                               ShareCloseButton, ShareTitleClose});
        return all;
    }();
    return controls;
}

} // namespace doppler::ui
