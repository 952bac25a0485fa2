// Run control and the options command: which commands are offered when, and what each does in
// which order.
#include "animation.h"

#include <utility>

#include "conversions.h"
#include "optionsrule.h"

namespace doppler {

Animation::Animation(std::int32_t clientWidth, std::int32_t clientHeight, Picture firstPose, Picture secondPose,
                     AnimationView& animationView)
    : view(animationView)
    , composer(tracker, std::move(firstPose), std::move(secondPose), clientWidth, clientHeight)
    , shownFrameRate(dialogValues.frameRateText())
    // The status bar shows 16 frames a second from the start, so the timer runs at that rate too.
    , intervalMs(static_cast<std::uint32_t>(intervalForFrameRate(OptionsModel::FirstFrameRate)))
{
}

bool Animation::isEnabled(Command command) const
{
    if (modal != Modal::None)
        return false;
    if (!running)
        return true;
    return command == Command::Pause || command == Command::Exit;
}

void Animation::setRunning(bool run)
{
    running = run;
    view.controlsChanged();
}

void Animation::start()
{
    if (isEnabled(Command::Start))
        setRunning(true);
}

void Animation::pause()
{
    if (isEnabled(Command::Pause))
        setRunning(false);
}

void Animation::step()
{
    if (isEnabled(Command::Step))
        composer.stepCycle(view);
}

void Animation::reset()
{
    if (isEnabled(Command::Reset))
        composer.resetCycle(view);
}

bool Animation::openOptions()
{
    if (!isEnabled(Command::Options))
        return false;
    composer.resetCycle(view);
    modal = Modal::Options;
    view.controlsChanged();
    return true;
}

std::optional<RejectedOptions> Animation::acceptOptions()
{
    if (modal != Modal::Options)
        return std::nullopt;
    const std::string& typed = dialogValues.frameRateText();
    const OptionsOutcome outcome = applyOptionsRule(dialogValues.sliderPosition(), OptionsModel::SliderMaximum, typed,
                                                    composer.state().waveSpeed);
    if (!outcome.accepted) {
        modal = Modal::Error;
        view.controlsChanged();
        return RejectedOptions{outcome.error + '.', typed};
    }
    applyAcceptedOptions(composer.state(), *outcome.accepted);
    intervalMs = outcome.accepted->timerIntervalMs;
    shownFrameRate = typed;
    modal = Modal::None;
    view.controlsChanged();
    return std::nullopt;
}

void Animation::cancelOptions()
{
    if (modal != Modal::Options)
        return;
    modal = Modal::None;
    view.controlsChanged();
}

void Animation::dismissError()
{
    if (modal != Modal::Error)
        return;
    modal = Modal::None;
    view.controlsChanged();
}

void Animation::tick()
{
    if (running)
        composer.stepCycle(view);
}

void Animation::resize(std::int32_t clientWidth, std::int32_t clientHeight)
{
    composer.resizeCycle(clientWidth, clientHeight, view);
}

std::string Animation::ratioText(std::string_view decimalSeparator) const
{
    return formatNumber(composer.state().speedRatio, decimalSeparator);
}

} // namespace doppler
