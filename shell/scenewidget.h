// The main window's client area: shows the off-screen bitmap 1:1 in device pixels, and carries the
// toolbar and the status bar over its top and bottom strips.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QRegion>
#include <QWidget>

#include <optional>
#include <span>

#include "drawingsurface.h"
#include "simulationstate.h"

namespace doppler {
class RasterSurface;
}
class QPainter;

class SceneWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SceneWidget(QWidget* parent = nullptr);
    // With the toolbar and the status bar laid over its top and bottom strips, full width, at their
    // designed heights, placed again on every resize; it takes them as its children.
    SceneWidget(QWidget* top, QWidget* bottom, QWidget* parent);
    // Until the first frame is presented, and after hideBitmap(), the scene is plain white.
    void hideBitmap();
    // The client area in device pixels, the size the bitmap is composed at.
    QSize deviceSize() const;
    // The image the scene paints: it wraps the bitmap's pixels, no copy.
    const QImage& shownImage();

    // Paints the bitmap as it is at this moment, before anything draws into it again: the parts
    // that changed, or all of it. The bitmap is not owned; the window system's paints show it too
    // until hideBitmap().
    void present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed);

    // The model's numbers for the frame shown, as the animation last told them: what a screen reader
    // hears of the scene.
    const doppler::SimulationState& shownState() const { return state; }
    void setShownState(const doppler::SimulationState& shown) { state = shown; }

signals:
    // The client area took a new size, or its pixels a new scale: the resize cycle runs.
    void resized();
    // The scene was painted: the bitmap as it is now is on screen.
    void painted();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeBars();
    void drawBitmap(QPainter& painter, const QImage& image);
    void watchScreen(QScreen* screen);
    QRegion uncoveredRegion() const;
    QRegion changedRegion(std::optional<std::span<const doppler::Rect>> changed);

    QWidget* topBar = nullptr;
    QWidget* bottomBar = nullptr;
    const doppler::RasterSurface* raster = nullptr;
    QImage wrapper;
    doppler::SimulationState state{0, 0};
    QMetaObject::Connection screenChangedConnection;
    QMetaObject::Connection dpiConnection;
};
