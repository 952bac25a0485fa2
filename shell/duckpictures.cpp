// Loading the duck pictures out of the Qt resources; the bitmap files are read by the simulation.
#include "duckpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bmpreader.h"

namespace {
const QString pictureFolder = QStringLiteral(":/pictures");
}

doppler::Picture loadPictureResource(const QString& name)
{
    // Resource names ignore case ("Bitmap_1" is stored as BITMAP_1.bmp); Qt's paths do not.
    const QFileInfoList files = QDir(pictureFolder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        if (file.completeBaseName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile resource(file.filePath());
        if (!resource.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = resource.readAll();
        return doppler::readBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    }
    return {};
}
