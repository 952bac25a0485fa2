/*
 * Alternates fixed word pieces with the state's numbers, then adds a sentence for the speed regime
 * and, once the source is past the right edge, one more.
 */
#include "scenedescription.h"

#include "conversions.h"
#include "windowdefinition.h"

namespace doppler {

std::string describeScene(const SimulationState& state, std::int32_t clientWidth, std::string_view decimalSeparator)
{
    const auto& words = ui::SceneWords;
    std::string text;
    text.append(words[0]).append(std::to_string(state.frame));
    text.append(words[1]).append(formatNumber(state.speedRatio, decimalSeparator));
    text.append(words[2]).append(std::to_string(state.sourceSpeed));
    text.append(words[3]).append(std::to_string(state.waveSpeed));
    text.append(words[4]).append(std::to_string(state.emissionPeriod));
    text.append(words[5]).append(std::to_string(state.waveFrontCount())).append(words[6]);
    // The enum's value is the index, so RegimeWords must keep the order of Regime.
    text.append(ui::RegimeWords[static_cast<std::size_t>(state.speedRegime())]);
    // Worked out from the frame, as sourceX may lag behind it; an x equal to the width is already
    // outside.
    if (state.sourceXForFrame() >= clientWidth)
        text.append(ui::SourceGoneWords);
    return text;
}

} // namespace doppler
