// The numbers that drive the animation: the frame clock, the model's constants, the source's
// position and speed. Pixels and frames are 32-bit signed values that wrap explicitly.
#pragma once

#include <cstdint>

namespace doppler {

// The model's built-in values.
inline constexpr std::int32_t InitialEmissionPeriod = 4;
inline constexpr std::int32_t InitialWaveSpeed = 5;
inline constexpr std::int32_t InitialLastWaveFront = 25;
inline constexpr double InitialSpeedRatio = 0.2;

// How the source's speed compares with the speed of sound, in whole pixels per frame: the
// picture each shows differs (concentric, crowded ahead, touching, a shock cone).
enum class Regime { AtRest, BelowSound, AtSound, AboveSound };

struct SimulationState {
    // The built-in values, the source line placed in a client area of that size.
    SimulationState(std::int32_t clientWidth, std::int32_t clientHeight);

    std::int32_t frame = 0;                               // frames since the last reset
    std::int32_t emissionPeriod = InitialEmissionPeriod;  // frames between two wave fronts
    std::int32_t waveSpeed = InitialWaveSpeed;            // speed of sound, pixels per frame
    std::int32_t lastWaveFront = InitialLastWaveFront;    // highest wave-front index drawn (so 26 fronts at most)
    std::int32_t sourceX = 0;                             // source x now, pixels; set by the first step or reset
    std::int32_t startX = 0;                              // source x at frame 0, pixels
    std::int32_t lineY = 0;                               // y of the source's line, pixels
    double speedRatio = InitialSpeedRatio;                // source speed ÷ wave speed
    std::int32_t sourceSpeed = 0;                         // pixels per frame

    // Start point one fifth across, line four fifths down the client area.
    void placeSourceLine(std::int32_t clientWidth, std::int32_t clientHeight);
    // The clock part of a step: one frame on.
    void advanceClock();
    // The source's x for the current frame.
    void moveSource();
    // Back to frame 0 at the start point.
    void resetClock();
    // x of the source at the current frame: frame × sourceSpeed + startX, wrapped.
    std::int32_t sourceXForFrame() const;
    // Wave fronts in the current frame: min(frame div emissionPeriod, lastWaveFront) + 1, none
    // once that truncated quotient is negative (so frames -1 to -3 still have one).
    std::int32_t waveFrontCount() const;
    Regime speedRegime() const;
};

} // namespace doppler
