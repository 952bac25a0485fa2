// The whole lesson without a window: the animation's state, its bitmap and frames, the
// commands and when each is offered, the timer's interval, the status texts and the options
// dialog's values. A view forwards the user's commands and the timer's ticks here, and shows what
// it is told to: each frame, the controls' state and an error, as values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "changetracker.h"
#include "command.h"
#include "drawingsurface.h"
#include "framecomposer.h"
#include "optionsmodel.h"
#include "picture.h"
#include "quotedtext.h"
#include "rastersurface.h"
#include "simulationstate.h"

namespace doppler {

namespace ui {
struct Control;
struct StatusPanel;
}

// What one of the options dialog's controls shows, keyed by its control in the window definition.
// A view sets it as the control's role takes it: a slider or a spin button its position, a label or
// an edit its text.
struct ControlValue {
    const ui::Control* control = nullptr;
    std::int32_t position = 0;
    // A label's or an edit's text; for a slider, what its position stands for, as read out.
    std::string text = {};
    // Where the control says more than its definition does, for a screen reader.
    std::optional<std::string> description = {};

    friend bool operator==(const ControlValue&, const ControlValue&) = default;
};

// Everything the window shows besides the scene.
struct ControlsState {
    std::array<bool, CommandCount> enabled{}; // indexed by Command
    bool running = false;
    std::uint32_t timerIntervalMs = 0; // ticks while running, at this interval
    // The command each toolbar place shows, indexed like the window definition's toolbar slots (a
    // separator's is meaningless): a button may show another while the animation runs.
    std::vector<Command> toolBarCommands;
    // Each status panel's text, indexed like the window definition's panels: a heading's caption,
    // the speed ratio with the user's decimal separator, the accepted frame-rate text as typed.
    std::vector<std::string> panelTexts;
    // The options dialog's values as it shows them, one for each control that shows one.
    std::vector<ControlValue> dialogValues;

    bool isEnabled(Command command) const { return enabled[static_cast<std::size_t>(command)]; }
    // The value told for that control; a default one where none was told.
    const ControlValue& valueOf(const ui::Control& control) const;
    friend bool operator==(const ControlsState&, const ControlsState&) = default;
};

// A rejected setting, in three parts so that a view can set the typed text apart: the message is
// before + quotedText + after, and ends in a full stop.
struct RejectedOptions {
    std::string before;                    // up to and with the opening quote mark
    std::optional<std::string> quotedText; // the text as typed; none when the message quotes nothing
    // The typed text as the message shows it, to be put in an isolate of its own: shortened
    // around an ellipsis when long, its line breaks as spaces, its isolates balanced.
    std::string shownText;
    std::string after;                     // from the closing quote mark on

    friend bool operator==(const RejectedOptions&, const RejectedOptions&) = default;
};

// What the animation tells the view that shows it.
class AnimationView {
public:
    virtual ~AnimationView() = default;
    // Shows the bitmap as it is at this moment, before anything draws into it again: at least the
    // changed parts, or all of it when changed is empty (a new size). The parts are valid during
    // the call only; the bitmap lives as long as the animation.
    virtual void present(const RasterSurface& bitmap, std::optional<std::span<const Rect>> changed) = 0;
    // The model's numbers after a command or tick that moved them: for what a screen reader hears.
    virtual void sceneChanged(const SimulationState& scene) = 0;
    // The enabled commands, the run state, the timer's interval, the texts or the dialog's values
    // changed: told once when the animation is made, then whenever any of them changes.
    virtual void controlsChanged(const ControlsState& controls) = 0;
    // The options were rejected; the commands are held until dismissError.
    virtual void showError(const RejectedOptions& error) = 0;
};

class Animation final : private Presenter {
public:
    // The bitmap sized to the client area (device pixels), the built-in values, stopped, and the
    // first frame composed and shown. The ratio texts use the given decimal separator; a rejected
    // text is shortened at the boundaries the platform finds.
    Animation(std::int32_t clientWidth, std::int32_t clientHeight, Picture firstPose, Picture secondPose,
              AnimationView& view, std::string_view decimalSeparator = ".",
              const TextBoundaries& textBoundaries = codePointBoundaries());
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // A command; one that is not enabled does nothing. Running offers only pause and exit,
    // stopped offers them all; while the options dialog or an error about it is open, none. The
    // options command resets, then holds every command until the dialog is accepted or cancelled.
    // True when the view is to do what the command's kind of action asks: the options command
    // opened (show the dialog), the exit command is offered (end the program).
    bool run(Command command);
    // Applies all of the dialog's values, or none: then the view is shown the error, and the
    // commands stay held until it is dismissed.
    void acceptOptions();
    void cancelOptions();
    void dismissError();
    // The dialog's values as the user changes them. Moving the slider and stepping the up-down
    // tell the view the values to show; typing does not, the edit box shows it already.
    void moveSlider(std::int32_t position);
    void typeFrameRate(std::string_view text);
    void stepFrameRate(int delta);

    // The user's decimal separator for the ratio texts, should it become known only later.
    void setDecimalSeparator(std::string_view separator);

    // The timer's tick: one step while running.
    void tick();
    // The client area took a new size in device pixels: the frame is composed again at that size.
    void resize(std::int32_t clientWidth, std::int32_t clientHeight);
    // The window system showed part of the bitmap as it is now (a paint it asked for).
    void noteFrameShown() { tracker.noteShown(); }

private:
    enum class Modal { None, Options, Error };

    bool isEnabled(Command command) const;
    std::string panelText(const ui::StatusPanel& panel) const;
    bool openOptions();
    void setRunning(bool run);
    void tellControls();
    void present() override;

    AnimationView& view;
    const TextBoundaries& boundaries;
    RasterSurface raster;
    ChangeTracker tracker{raster}; // frames are drawn through it, so clearing touches only what changed
    FrameComposer composer;
    OptionsModel dialogValues;
    std::string separator;
    std::string shownFrameRate;
    std::uint32_t intervalMs;
    bool running = false;
    Modal modal = Modal::None;
    std::optional<ControlsState> told; // what the view was last told
};

} // namespace doppler
