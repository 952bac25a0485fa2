// The program's duck pictures, loaded as the window loads them, and a frame composed with them on
// the program's raster: what the window should show, worked out without a window.
#pragma once

#include <QImage>
#include <QSize>

#include "composersetup.h"
#include "duckpictures.h"
#include "rastersurface.h"

// A composer on the given bitmap with the duck pictures of the program's resources.
inline doppler::FrameComposer duckComposer(doppler::DrawingSurface& bitmap, QSize client = {490, 338})
{
    return doppler::FrameComposer(bitmap, loadPictureResource(QStringLiteral("Bitmap_1")),
                                  loadPictureResource(QStringLiteral("Bitmap_2")), client.width(), client.height());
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
        composer.state().applySpeedSetting(speedPosition, 20);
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
