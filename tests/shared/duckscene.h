// The program's duck pictures, loaded as the window loads them, and a frame composed with them on
// the program's raster: what the window should show, worked out without a window.
#pragma once

#include <QImage>
#include <QSize>

#include "composersetup.h"
#include "duckpictures.h"
#include "rastersurface.h"

// Sets a composer up on the given bitmap with the duck pictures of the program's resources.
inline void SetUpDuckComposer(doppler::FrameComposer& composer, doppler::DrawingSurface& bitmap, QSize client = {490, 338})
{
    SetUpComposer(composer, bitmap, LoadPictureResource(QStringLiteral("Bitmap_1")),
                  LoadPictureResource(QStringLiteral("Bitmap_2")), client.width(), client.height());
}

// A composer on its own raster with the duck pictures, its first frame composed at the size.
struct DuckScene {
    doppler::RasterSurface Raster;
    doppler::FrameComposer Composer;
    CountingPresenter Shown;

    // speedPosition is the slider's, of 20; 2 is the speed at creation, 0.2.
    explicit DuckScene(QSize size, int speedPosition = 2)
    {
        SetUpDuckComposer(Composer, Raster, size);
        Composer.State().ApplySpeedSetting(speedPosition, 20);
        Composer.ResizeCycle(size.width(), size.height(), Shown);
    }
    void StepTo(int frame)
    {
        while (Composer.State().DrawCounter < frame)
            Composer.StepCycle(Shown);
    }
    // The raster as an image, sharing no memory with it.
    QImage Image() const
    {
        return QImage(reinterpret_cast<const uchar*>(Raster.Pixels()), Raster.Width(), Raster.Height(),
                      QImage::Format_RGB32)
            .copy();
    }
};
