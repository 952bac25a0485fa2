// A drawing surface and presenter that only write down what they are asked to do, in order.
#pragma once

#include <QString>
#include <QStringList>

#include "drawingsurface.h"

class RecordingSurface : public doppler::DrawingSurface, public doppler::Presenter {
public:
    QStringList Log;

    bool SetSize(std::int32_t width, std::int32_t height) override
    {
        Log << QStringLiteral("size %1x%2").arg(width).arg(height);
        return true;
    }
    void FillRect(const doppler::Rect& r) override
    {
        Log << QStringLiteral("fill %1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    }
    // Pictures are told apart by their width.
    void CopyPicture(std::int32_t x, std::int32_t y, const doppler::Picture& picture) override
    {
        Log << QStringLiteral("picture %1 at %2,%3").arg(picture.Width).arg(x).arg(y);
    }
    void Arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4) override
    {
        Log << QStringLiteral("arc %1,%2,%3,%4 from %5,%6 to %7,%8")
                   .arg(x1).arg(y1).arg(x2).arg(y2).arg(x3).arg(y3).arg(x4).arg(y4);
    }
    void Present() override { Log << QStringLiteral("present"); }

    QStringList Take()
    {
        QStringList taken = Log;
        Log.clear();
        return taken;
    }
    QStringList Arcs() const { return Log.filter(QStringLiteral("arc ")); }
};

// The arc a wave front of radius r about (x, y) is drawn as.
inline QString WaveFrontArc(qint64 x, qint64 y, qint64 r)
{
    return QStringLiteral("arc %1,%2,%3,%4 from %5,%6 to %7,%8")
        .arg(x - r).arg(y - r).arg(x + r).arg(y + r).arg(x + r).arg(y).arg(x - r).arg(y);
}
