// A drawing surface and presenter that only write down what they are asked to do, in order.
#pragma once

#include <QString>
#include <QStringList>

#include "drawingsurface.h"

// How the surface logs the half circle of a wave front of radius r about (x, y).
inline QString waveFrontArc(qint64 x, qint64 y, qint64 r)
{
    return QStringLiteral("arc about %1,%2 radius %3").arg(x).arg(y).arg(r);
}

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
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) override
    {
        log << waveFrontArc(x, y, r);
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
