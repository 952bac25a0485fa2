// Accepting the options: convert and check everything first, then hand back all of it or one error.
#include "optionsrule.h"

#include "conversionerror.h"
#include "conversions.h"

namespace doppler {

// Turns the dialog's raw values into either a complete set of accepted options or one error. A
// ConversionError from any of the conversions is caught and becomes the outcome's error, and
// accepted is assigned only after the last conversion has succeeded. applyAcceptedOptions then
// copies the speed pair into the state.
OptionsOutcome applyOptionsRule(std::int32_t sliderPosition, std::int32_t sliderMaximum,
                                std::string_view frameRateText, std::int32_t waveSpeed)
{
    OptionsOutcome outcome;
    try {
        const std::int32_t framesPerSecond = parseInteger(frameRateText);
        // Comes before the range check, so a rate of 0 reports the division by zero, not the
        // range.
        const std::int64_t interval = intervalForFrameRate(framesPerSecond);
        if (framesPerSecond < SlowestFrameRate || framesPerSecond > FastestFrameRate) {
            outcome.error = frameRateRangeMessage(frameRateText);
            return outcome;
        }
        AcceptedOptions accepted;
        accepted.speedRatio = speedRatioFor(sliderPosition, sliderMaximum);
        accepted.sourceSpeed = sourceSpeedFor(waveSpeed, accepted.speedRatio);
        // Lossless after the range check: 1 gives 1000 ms, 1999 gives 0.50025, rounded to 1.
        accepted.timerIntervalMs = static_cast<std::uint32_t>(interval);
        outcome.accepted = accepted;
    } catch (const ConversionError& error) {
        outcome.error = error.message();
    }
    return outcome;
}

void applyAcceptedOptions(SimulationState& state, const AcceptedOptions& accepted)
{
    state.speedRatio = accepted.speedRatio;
    state.sourceSpeed = accepted.sourceSpeed;
}

} // namespace doppler
