// Loading the duck's poses out of the Qt resources; the bitmap files are read by the simulation.
#include "duckpictures.h"

#include <QFile>
#include <QString>

#include "bmpreader.h"

doppler::Picture loadDuckPose(int pose)
{
    QFile resource(QStringLiteral(":/pictures/BITMAP_%1.bmp").arg(pose));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = resource.readAll();
    return doppler::readBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}
