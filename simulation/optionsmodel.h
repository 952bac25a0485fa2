// What the options dialog holds between openings: the speed slider's position, the frame-rate text
// as typed and the up-down's position. The dialog shows these, and the user's changes are written
// back; accepting applies them through the options rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "updownrule.h"

namespace doppler {

class OptionsModel {
public:
    // The slider's range, 0 to 2 times the speed of sound in tenths.
    static constexpr std::int32_t SliderMinimum = 0;
    static constexpr std::int32_t SliderMaximum = 20;
    // What the first opening proposes.
    static constexpr std::int32_t FirstSliderPosition = 5;
    static constexpr int FirstFrameRate = 16;
    // The up-down's range: narrower than what may be typed.
    static constexpr int SteppedFrameRateMinimum = 1;
    static constexpr int SteppedFrameRateMaximum = 20;

    OptionsModel();

    std::int32_t sliderPosition() const { return slider; }
    void setSliderPosition(std::int32_t position);
    // The ratio the slider's position stands for, as the label beside it shows it.
    std::string ratioText(std::string_view decimalSeparator) const { return ratioTextFor(slider, decimalSeparator); }
    static std::string ratioTextFor(std::int32_t position, std::string_view decimalSeparator);

    const std::string& frameRateText() const { return frameRate; }
    void setFrameRateText(std::string_view text) { frameRate = text; }
    // One or more arrow steps: the frame-rate text becomes the new position.
    void stepFrameRate(int delta) { frameRate = stepper.step(frameRate, delta); }
    // The up-down's range and position.
    const UpDownRule& frameRateStepper() const { return stepper; }

private:
    std::int32_t slider = FirstSliderPosition;
    UpDownRule stepper;
    std::string frameRate;
};

} // namespace doppler
