// Loading the duck pictures out of the Qt resources into the simulation's own picture type.
#include "duckpictures.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

namespace {
const QString PictureFolder = QStringLiteral(":/pictures");
}

doppler::Picture LoadPictureResource(const QString& name)
{
    // Resource names ignore case ("Bitmap_1" is stored as BITMAP_1.bmp); Qt's paths do not.
    const QFileInfoList files = QDir(PictureFolder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        if (file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return PictureFromImage(QImage(file.filePath()));
    }
    return {};
}

doppler::Picture PictureFromImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    doppler::Picture picture;
    if (rgb.isNull())
        return picture;
    picture.Width = rgb.width();
    picture.Height = rgb.height();
    picture.Pixels.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        picture.Pixels.insert(picture.Pixels.end(), line, line + rgb.width());
    }
    return picture;
}
