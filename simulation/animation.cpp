// Run control and the options command: which commands are offered when, what each does in which
// order, and what the view is told after it.
#include "animation.h"

#include <utility>

#include "conversions.h"
#include "optionsrule.h"
#include "windowdefinition.h"

namespace doppler {

namespace {

// The message as a view shows it, ending in its full stop, the text it quotes shortened and kept
// apart as the platform cuts it.
RejectedOptions rejected(const UserMessage& message, const TextBoundaries& boundaries)
{
    // Without a quotation the full stop closes the first part; with one it closes the part after
    // the quotation.
    if (!message.quoted)
        return RejectedOptions{message.before + std::string(ui::MessageEnd), std::nullopt, {}, {}};
    return RejectedOptions{message.before, message.quoted, quotedText(*message.quoted, boundaries),
                           message.after + std::string(ui::MessageEnd)};
}

} // namespace

const ControlValue& ControlsState::valueOf(const ui::Control& control) const
{
    // Static because a reference is returned: a control that has no entry gets this empty value,
    // which outlives the call.
    static const ControlValue none;
    for (const ControlValue& value : dialogValues) {
        if (value.control->objectName == control.objectName)
            return value;
    }
    return none;
}

// The view must be ready for calls before construction ends: the first scene and the first
// controls are told from in here.
Animation::Animation(std::int32_t clientWidth, std::int32_t clientHeight, Picture firstPose, Picture secondPose,
                     AnimationView& animationView, std::string_view decimalSeparator,
                     const TextBoundaries& textBoundaries)
    : view(animationView)
    , boundaries(textBoundaries)
    , composer(tracker, std::move(firstPose), std::move(secondPose), clientWidth, clientHeight)
    , separator(decimalSeparator)
    , shownFrameRate(dialogValues.frameRateText())
    // The status bar shows 16 frames a second from the start, so the timer runs at that rate too.
    , intervalMs(static_cast<std::uint32_t>(intervalForFrameRate(OptionsModel::FirstFrameRate)))
{
    // The first frame is there as soon as the lesson is: a view shows it without a resize first.
    composer.resizeCycle(clientWidth, clientHeight, *this);
    view.sceneChanged(composer.state());
    tellControls();
}

bool Animation::isEnabled(Command command) const
{
    // While the options or an error are open no command is offered, not even Exit.
    if (modal != Modal::None)
        return false;
    // Stopped, every command is offered, Pause included; running, only Pause and Exit.
    if (!running)
        return true;
    return command == Command::Pause || command == Command::Exit;
}

void Animation::tellControls()
{
    ControlsState controls;
    // Flags are filled by position: the first belongs to the command with value 0, the next to 1.
    // The array and the enumeration must keep the same order.
    int command = 0;
    for (bool& enabled : controls.enabled)
        enabled = isEnabled(static_cast<Command>(command++));
    controls.running = running;
    controls.timerIntervalMs = intervalMs;
    // A slot with a second command shows it while running; the others keep theirs.
    for (const ui::Slot& slot : ui::ToolBarSlots)
        controls.toolBarCommands.push_back(running && slot.whileRunning ? *slot.whileRunning : slot.command);
    for (const ui::StatusPanel& panel : ui::StatusPanels)
        controls.panelTexts.push_back(panelText(panel));
    const std::int32_t slider = dialogValues.sliderPosition();
    const std::string ratio = dialogValues.ratioText(separator);
    const std::string& frameRate = dialogValues.frameRateText();
    controls.dialogValues = {
        {.control = &ui::SpeedSlider, .position = slider, .text = ratio,
         .description = ui::speedSliderDescription(slider, separator)},
        {.control = &ui::RatioLabel, .text = ratio},
        {.control = &ui::FrameRateEdit, .text = frameRate},
        // The up-down stands where its next step starts from.
        {.control = &ui::FrameRateUpDown, .position = dialogValues.frameRateStepper().readPosition(frameRate)},
    };
    // Told only what changed: a view redraws its controls on every telling.
    if (told && controls == *told)
        return;
    // Stored before the view is called, so a call back into here with nothing changed ends at the
    // comparison above.
    told = controls;
    view.controlsChanged(*told);
}

std::string Animation::panelText(const ui::StatusPanel& panel) const
{
    switch (panel.value) {
    case ui::PanelValue::Caption:
        return std::string(panel.control.caption);
    case ui::PanelValue::SpeedRatio:
        return formatNumber(composer.state().speedRatio, separator);
    case ui::PanelValue::FrameRate:
        // The last accepted text, not what is being typed: the panel changes only when the options
        // are accepted.
        return shownFrameRate;
    }
    return {};
}

void Animation::present()
{
    view.present(raster, tracker.takeChanged());
}

void Animation::setRunning(bool run)
{
    running = run;
    tellControls();
}

bool Animation::run(Command command)
{
    // Checked here as well as in the controls, so a command arriving while it is not offered has
    // no effect and returns false.
    if (!isEnabled(command))
        return false;
    switch (command) {
    case Command::Start:
        setRunning(true);
        return true;
    case Command::Pause:
        setRunning(false);
        return true;
    case Command::Step:
        composer.stepCycle(*this);
        view.sceneChanged(composer.state());
        return true;
    case Command::Reset:
        composer.resetCycle(*this);
        view.sceneChanged(composer.state());
        return true;
    case Command::Options:
        return openOptions();
    // Nothing is changed here: true tells the caller that leaving is allowed, and acting on it is
    // the caller's part.
    case Command::Exit:
        return true;
    }
    return false;
}

// The scene is reset before the dialog opens, and cancelling does not bring the earlier scene
// back. Reached through run(), this happens only while stopped, so tick() does not move the scene
// behind the dialog. The dialog's values are left as they were last set.
bool Animation::openOptions()
{
    composer.resetCycle(*this);
    view.sceneChanged(composer.state());
    modal = Modal::Options;
    tellControls();
    return true;
}

void Animation::acceptOptions()
{
    if (modal != Modal::Options)
        return;
    const std::string& typed = dialogValues.frameRateText();
    // The rule gets the slider, the typed text and the current wave speed, and nothing is applied
    // until it accepts them all.
    const OptionsOutcome outcome = applyOptionsRule(dialogValues.sliderPosition(), OptionsModel::SliderMaximum, typed,
                                                    composer.state().waveSpeed);
    if (!outcome.accepted) {
        // The state becomes Error before the view shows the message, so a dismissError() coming
        // from within showError() is already valid. After it the state is None: the options do not
        // reopen by themselves.
        modal = Modal::Error;
        tellControls();
        view.showError(rejected(outcome.error, boundaries));
        return;
    }
    applyAcceptedOptions(composer.state(), *outcome.accepted);
    intervalMs = outcome.accepted->timerIntervalMs;
    // The text is kept exactly as typed, not formatted again from the number.
    shownFrameRate = typed;
    modal = Modal::None;
    // Interval, panel text and modal state are all set by now, so the view learns of them in one
    // telling.
    view.sceneChanged(composer.state());
    tellControls();
}

// Leaves the scene, the interval and the panel's frame rate alone. The slider and the typed text
// are not put back, so the next opening finds them as they were left.
void Animation::cancelOptions()
{
    if (modal != Modal::Options)
        return;
    modal = Modal::None;
    tellControls();
}

void Animation::dismissError()
{
    if (modal != Modal::Error)
        return;
    modal = Modal::None;
    tellControls();
}

// Changes the dialog's values only; the scene takes the new ratio in acceptOptions().
void Animation::moveSlider(std::int32_t position)
{
    dialogValues.setSliderPosition(position);
    tellControls();
}

void Animation::typeFrameRate(std::string_view text)
{
    dialogValues.setFrameRateText(text);
    tellControls();
}

// The edit's text and the up-down's position are told together, the position being read back from
// the new text.
void Animation::stepFrameRate(int delta)
{
    dialogValues.stepFrameRate(delta);
    tellControls();
}

// No value changes, only how numbers are written in the panel and the dialog.
void Animation::setDecimalSeparator(std::string_view decimalSeparator)
{
    separator = decimalSeparator;
    tellControls();
}

void Animation::tick()
{
    // A timer tick that arrives after Pause must not move the scene.
    if (!running)
        return;
    composer.stepCycle(*this);
    view.sceneChanged(composer.state());
}

// Unlike the commands, this is not held back by running or by an open dialog: the bitmap has to
// follow the window at any time.
void Animation::resize(std::int32_t clientWidth, std::int32_t clientHeight)
{
    composer.resizeCycle(clientWidth, clientHeight, *this);
    view.sceneChanged(composer.state());
}

} // namespace doppler
