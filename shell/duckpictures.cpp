// Loading the duck pictures out of the Qt resources into the simulation's own picture type.
#include "duckpictures.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

namespace {
const QString pictureFolder = QStringLiteral(":/pictures");
}

doppler::Picture loadPictureResource(const QString& name)
{
    // Resource names ignore case ("Bitmap_1" is stored as BITMAP_1.bmp); Qt's paths do not.
    const QFileInfoList files = QDir(pictureFolder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        if (file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return pictureFromImage(QImage(file.filePath()));
    }
    return {};
}

doppler::Picture pictureFromImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    doppler::Picture picture;
    if (rgb.isNull())
        return picture;
    picture.width = rgb.width();
    picture.height = rgb.height();
    picture.pixels.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        picture.pixels.insert(picture.pixels.end(), line, line + rgb.width());
    }
    return picture;
}
