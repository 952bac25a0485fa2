// What the window system has of the main window's scene, and how that differs from a frame.
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QString>

#include <cmath>

#include "mainwindow.h"
#include "scenewidget.h"
#include "windowcontrols.h"
#include "windowdefinition.h"

// The scene as the window system has it now, in device pixels: what was last painted, not a fresh
// rendering. Null when the window has no image backing store.
inline QImage shownScene(const MainWindow& mainWindow)
{
    const auto* window = dynamic_cast<const QImage*>(mainWindow.backingStore()->paintDevice());
    if (window == nullptr)
        return {};
    const qreal ratio = mainWindow.devicePixelRatioF();
    const QPoint origin = mainWindow.scene()->mapTo(&mainWindow, QPoint(0, 0));
    const QSize size = mainWindow.scene()->deviceSize();
    return window->copy(qRound(origin.x() * ratio), qRound(origin.y() * ratio), size.width(), size.height())
        .convertToFormat(QImage::Format_RGB32);
}

// Compares the part of the scene that the bars leave uncovered at the given device pixel ratio;
// empty when the same.
inline QString sceneDifference(const QImage& shown, const QImage& expected, qreal ratio)
{
    if (shown.size() != expected.size())
        return QStringLiteral("size %1×%2, expected %3×%4")
            .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height());
    const int top = static_cast<int>(std::ceil(doppler::ui::ToolBar.box.height * ratio));
    const int bottom = shown.height() - static_cast<int>(std::ceil(doppler::ui::StatusBar.box.height * ratio));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
    return {};
}
