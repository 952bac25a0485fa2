// Pictures for a composer, and a presenter that shows nothing. Plain C++: the simulation's tests and
// the benchmarks use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framecomposer.h"
#include "optionsmodel.h"
#include "optionsrule.h"

// A size × size picture of one colour; tests tell the two poses apart by size or colour.
inline doppler::Picture solidPicture(std::int32_t size, std::uint32_t colour)
{
    return doppler::Picture{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), colour)};
}

// Shows nothing; counts how often it was asked.
class CountingPresenter final : public doppler::Presenter {
public:
    void present() override { ++presented; }
    int presented = 0;
};

// The speed the options dialog's slider gives at that position, applied as accepting the dialog
// applies it.
inline void setSliderSpeed(doppler::SimulationState& state, std::int32_t position)
{
    const doppler::OptionsOutcome outcome =
        doppler::applyOptionsRule(position, doppler::OptionsModel::SliderMaximum, "16", state.waveSpeed);
    doppler::applyAcceptedOptions(state, *outcome.accepted);
}
