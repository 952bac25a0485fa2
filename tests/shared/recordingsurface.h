// A drawing surface and presenter that only write down what they are asked to do, in order.
#pragma once

#include <QString>
#include <QStringList>

#include "drawingsurface.h"

class RecordingSurface : public doppler::DrawingSurface, public doppler::Presenter {
public:
    QStringList log;

    bool setSize(std::int32_t width, std::int32_t height) override
    {
        log << QStringLiteral("size %1x%2").arg(width).arg(height);
        return true;
    }
    void fillRect(const doppler::Rect& r) override
    {
        log << QStringLiteral("fill %1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }
    // Pictures are told apart by their width.
    void copyPicture(std::int32_t x, std::int32_t y, const doppler::Picture& picture) override
    {
        log << QStringLiteral("picture %1 at %2,%3").arg(picture.width).arg(x).arg(y);
    }
    void arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4) override
    {
        log << QStringLiteral("arc %1,%2,%3,%4 from %5,%6 to %7,%8")
                   .arg(x1).arg(y1).arg(x2).arg(y2).arg(x3).arg(y3).arg(x4).arg(y4);
    }
    void present() override { log << QStringLiteral("present"); }

    QStringList take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }
    QStringList arcs() const { return log.filter(QStringLiteral("arc ")); }
};

// The arc a wave front of radius r about (x, y) is drawn as.
inline QString waveFrontArc(qint64 x, qint64 y, qint64 r)
{
    return QStringLiteral("arc %1,%2,%3,%4 from %5,%6 to %7,%8")
        .arg(x - r).arg(y - r).arg(x + r).arg(y + r).arg(x + r).arg(y).arg(x - r).arg(y);
}
