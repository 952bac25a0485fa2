// The model's arithmetic: 32-bit pixels and frames with truncating division.
#include "simulationstate.h"

#include "conversions.h"
#include "wrapping.h"

namespace doppler {

// Sets startX but leaves sourceX at 0 until moveSource or resetClock runs.
SimulationState::SimulationState(std::int32_t clientWidth, std::int32_t clientHeight)
    : sourceSpeed(sourceSpeedFor(InitialWaveSpeed, InitialSpeedRatio))
{
    placeSourceLine(clientWidth, clientHeight);
}

void SimulationState::placeSourceLine(std::int32_t clientWidth, std::int32_t clientHeight)
{
    startX = clientWidth / 5;
    // For a height of 338 this gives 1352 / 5 = 270; dividing first would give 67 * 4 = 268.
    lineY = wrappingMul(clientHeight, 4) / 5; // multiply first, as the model does
}

void SimulationState::advanceClock()
{
    frame = wrappingAdd(frame, 1);
}

void SimulationState::moveSource()
{
    sourceX = sourceXForFrame();
}

void SimulationState::resetClock()
{
    frame = 0;
    sourceX = startX;
}

std::int32_t SimulationState::sourceXForFrame() const
{
    return wrappingAdd(wrappingMul(frame, sourceSpeed), startX);
}

std::int32_t SimulationState::waveFrontCount() const
{
    // Division truncates toward zero: with a period of 4, frame -3 gives 0 and so one front, frame
    // -4 gives -1 and so none. The period must not be 0.
    std::int32_t highest = frame / emissionPeriod;
    if (highest > lastWaveFront)
        highest = lastWaveFront;
    return highest < 0 ? 0 : highest + 1;
}

Regime SimulationState::speedRegime() const
{
    // Tested first, because a speed of 0 would also pass the below-sound test.
    if (sourceSpeed == 0)
        return Regime::AtRest;
    if (sourceSpeed < waveSpeed)
        return Regime::BelowSound;
    return sourceSpeed == waveSpeed ? Regime::AtSound : Regime::AboveSound;
}

} // namespace doppler
