#include "scenedescription.h"

#include "conversions.h"

namespace doppler {

std::string describeScene(const SimulationState& state, std::int32_t clientWidth, std::string_view decimalSeparator)
{
    std::string text;
    text.append("コマ").append(std::to_string(state.frame));
    text.append("。音源のアヒルは音速の").append(formatNumber(state.speedRatio, decimalSeparator));
    text.append("倍（1コマに").append(std::to_string(state.sourceSpeed));
    text.append("ピクセル、音は").append(std::to_string(state.waveSpeed));
    text.append("ピクセル）で右へ進み、").append(std::to_string(state.emissionPeriod));
    text.append("コマごとに波面を出します。波面は").append(std::to_string(state.waveFrontCount())).append("個。");
    switch (state.speedRegime()) {
    case Regime::AtRest:
        text += "音源は止まっていて、波面は同じ中心の半円です。";
        break;
    case Regime::BelowSound:
        text += "波面は音源の前で詰まり、後ろで広がっています。";
        break;
    case Regime::AtSound:
        text += "音源は音と同じ速さで、波面はすべて音源の位置で接しています。";
        break;
    case Regime::AboveSound:
        text += "音源は音より速く、波面は後ろに残って衝撃波の円錐の縁を作っています。";
        break;
    }
    if (state.sourceXForFrame() >= clientWidth)
        text += "音源は画面の右の外へ出ました。";
    return text;
}

} // namespace doppler
