// The model's arithmetic: 32-bit pixels and frames with truncating division.
#include "simulationstate.h"

#include "conversions.h"
#include "wrapping.h"

namespace doppler {

void SimulationState::Initialise()
{
    DrawCounter = 0;
    TimePeriod = InitialTimePeriod;
    VelRatio = InitialVelRatio;
    WaveSpeed = InitialWaveSpeed;
    MaxWaveFronts = InitialMaxWaveFronts;
    SourceSpeed = SourceSpeedFor(WaveSpeed, VelRatio);
}

void SimulationState::PlaceSourceLine(std::int32_t clientWidth, std::int32_t clientHeight)
{
    Xs0 = clientWidth / 5;
    Ys0 = WrappingMul(clientHeight, 4) / 5; // multiply first, as the model does
}

void SimulationState::AdvanceClock()
{
    DrawCounter = WrappingAdd(DrawCounter, 1);
}

void SimulationState::MoveSource()
{
    Xs = SourceX();
}

void SimulationState::ResetClock()
{
    DrawCounter = 0;
    Xs = Xs0;
}

void SimulationState::ApplySpeedSetting(std::int32_t position, std::int32_t maximum)
{
    VelRatio = SpeedRatio(position, maximum);
    SourceSpeed = SourceSpeedFor(WaveSpeed, VelRatio);
}

std::int32_t SimulationState::SourceX() const
{
    return WrappingAdd(WrappingMul(DrawCounter, SourceSpeed), Xs0);
}

std::int32_t SimulationState::WaveFrontCount() const
{
    if (TimePeriod == 0)
        return 0;
    std::int32_t highest = DrawCounter / TimePeriod;
    if (highest > MaxWaveFronts)
        highest = MaxWaveFronts;
    return highest < 0 ? 0 : highest + 1;
}

Regime SimulationState::SpeedRegime() const
{
    if (SourceSpeed == 0)
        return Regime::AtRest;
    if (SourceSpeed < WaveSpeed)
        return Regime::BelowSound;
    return SourceSpeed == WaveSpeed ? Regime::AtSound : Regime::AboveSound;
}

} // namespace doppler
