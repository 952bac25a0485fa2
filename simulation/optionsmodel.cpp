// The dialog's values; the slider is kept within its range as a slider would keep it.
#include "optionsmodel.h"

#include <algorithm>

#include "conversions.h"

namespace doppler {

OptionsModel::OptionsModel()
    : stepper(SteppedFrameRateMinimum, SteppedFrameRateMaximum, FirstFrameRate)
    , frameRate(stepper.positionText())
{
}

void OptionsModel::setSliderPosition(std::int32_t position)
{
    slider = std::clamp(position, SliderMinimum, SliderMaximum);
}

std::string OptionsModel::ratioTextFor(std::int32_t position, std::string_view decimalSeparator)
{
    return formatNumber(speedRatioFor(position, SliderMaximum), decimalSeparator);
}

} // namespace doppler
