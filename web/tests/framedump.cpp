// Writes the frames the desktop shows, as RGBA bytes, for the page's tests to compare with:
//   framedump WIDTH HEIGHT SLIDER STEPS
// makes the animation at WIDTH × HEIGHT device pixels, accepts the slider position (frame rate 16)
// unless it is -1 (the built-in speed), then steps STEPS times. Each presented frame is written to stdout as
// it is presented, WIDTH × HEIGHT × 4 bytes: frame 0, then one per step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "animation.h"
#include "bmpreader.h"

namespace {

doppler::Picture readPicture(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return doppler::readBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class DumpView final : public doppler::AnimationView {
public:
    void present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>>) override
    {
        if (!enabled)
            return;
        const auto count = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
        std::vector<std::uint8_t> rgba(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t pixel = bitmap.pixels()[i];
            rgba[4 * i] = static_cast<std::uint8_t>(pixel >> 16);
            rgba[4 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
            rgba[4 * i + 2] = static_cast<std::uint8_t>(pixel);
            rgba[4 * i + 3] = 0xFF;
        }
        std::fwrite(rgba.data(), 1, rgba.size(), stdout);
    }
    void sceneChanged(const doppler::SimulationState&) override {}
    void controlsChanged(const doppler::ControlsState&) override {}
    void showError(const doppler::RejectedOptions&) override {}

    bool enabled = true;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: framedump WIDTH HEIGHT SLIDER STEPS\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int slider = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    DumpView view;
    // The options are set before the frames that count: the page's first frame is not among them.
    view.enabled = slider < 0;
    doppler::Animation animation(width, height, readPicture(PICTURES_DIR "/BITMAP_1.bmp"),
                                 readPicture(PICTURES_DIR "/BITMAP_2.bmp"), view);
    if (slider >= 0) {
        animation.run(doppler::Command::Options);
        animation.moveSlider(slider);
        animation.acceptOptions();
        view.enabled = true;
        animation.run(doppler::Command::Reset);
    }
    for (int i = 0; i < steps; ++i)
        animation.run(doppler::Command::Step);
    return 0;
}
