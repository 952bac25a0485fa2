// The program's duck pictures, and a frame composed with them on the program's raster: what the
// window should show, worked out without a window.
#pragma once

#include <QImage>
#include <QSize>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmpreader.h"
#include "composersetup.h"
#include "rastersurface.h"

// The duck picture of the given pose (1 or 2), read from the source tree's bitmap file as the
// program reads it from its resources.
inline doppler::Picture duckPose(int pose)
{
    std::ifstream file(std::string(DOPPLER_SOURCE_DIR "/resources/pictures/BITMAP_") + std::to_string(pose) + ".bmp",
                       std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return doppler::readBmp(bytes.data(), bytes.size());
}

// A composer on the given bitmap with the program's duck pictures.
inline doppler::FrameComposer duckComposer(doppler::DrawingSurface& bitmap, QSize client = {490, 338})
{
    return doppler::FrameComposer(bitmap, duckPose(1), duckPose(2), client.width(), client.height());
}

// A composer on its own raster with the duck pictures, its first frame composed at the size.
struct DuckScene {
    doppler::RasterSurface raster;
    doppler::FrameComposer composer;
    CountingPresenter shown;

    // speedPosition is the slider's, of 20; 2 is the speed at creation, 0.2.
    explicit DuckScene(QSize size, int speedPosition = 2)
        : composer(duckComposer(raster, size))
    {
        setSliderSpeed(composer.state(), speedPosition);
        composer.resizeCycle(size.width(), size.height(), shown);
    }
    void stepTo(int frame)
    {
        while (composer.state().frame < frame)
            composer.stepCycle(shown);
    }
    // The raster as an image, sharing no memory with it.
    QImage image() const
    {
        return QImage(reinterpret_cast<const uchar*>(raster.pixels()), raster.width(), raster.height(),
                      QImage::Format_RGB32)
            .copy();
    }
};
