// Accepting the options: convert and check everything first, then hand back all of it or one error.
#include "optionsrule.h"

#include "conversionerror.h"
#include "conversions.h"

namespace doppler {

namespace {
constexpr std::int32_t SlowestFrameRate = 1;
constexpr std::int32_t FastestFrameRate = 1999; // 2000 would round the interval to 0 ms
} // namespace

OptionsOutcome ApplyOptionsRule(std::int32_t sliderPosition, std::int32_t sliderMaximum,
                                std::string_view frameRateText, std::int32_t waveSpeed)
{
    OptionsOutcome outcome;
    try {
        const std::int32_t framesPerSecond = StrToInt(frameRateText);
        const std::int64_t interval = IntervalForFrameRate(framesPerSecond);
        if (framesPerSecond < SlowestFrameRate || framesPerSecond > FastestFrameRate) {
            outcome.Error = FrameRateRangeMessage(frameRateText);
            return outcome;
        }
        AcceptedOptions accepted;
        accepted.VelRatio = SpeedRatio(sliderPosition, sliderMaximum);
        accepted.SourceSpeed = SourceSpeedFor(waveSpeed, accepted.VelRatio);
        accepted.TimerIntervalMs = static_cast<std::uint32_t>(interval);
        outcome.Accepted = accepted;
    } catch (const ConversionError& error) {
        outcome.Error = error.Message();
    }
    return outcome;
}

void ApplyAcceptedOptions(SimulationState& state, const AcceptedOptions& accepted)
{
    state.VelRatio = accepted.VelRatio;
    state.SourceSpeed = accepted.SourceSpeed;
}

} // namespace doppler
