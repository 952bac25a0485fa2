// The main window's client area: shows the off-screen bitmap 1:1 in device pixels, and carries the
// toolbar and the status bar over its top and bottom strips.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QRegion>
#include <QWidget>

#include "drawingsurface.h"

namespace doppler {
class RasterSurface;
}
class DamageTracker;
class QPainter;

class SceneWidget final : public QWidget, public doppler::Presenter {
    Q_OBJECT
public:
    explicit SceneWidget(QWidget* parent = nullptr);

    // The bars laid over the top and bottom strips, full width, placed again on every resize.
    void setBars(QWidget* topBar, int topHeight, QWidget* bottomBar, int bottomHeight);
    // The bitmap to show; not owned. Null (or an empty bitmap) shows plain white.
    void setRaster(const doppler::RasterSurface* raster);
    // What is drawn into the bitmap, so that presenting repaints only what changed; not owned.
    // Without one, presenting repaints the whole scene.
    void setDamageTracker(DamageTracker* tracker);
    // The client area in device pixels, the size the bitmap is composed at.
    QSize deviceSize() const;
    // The image the scene paints: it wraps the bitmap's pixels, no copy.
    const QImage& shownImage();

    // Paints the bitmap as it is at this moment, before anything draws into it again.
    void present() override;

signals:
    // The client area took a new size, or its pixels a new scale: the resize cycle runs.
    void resized();
    // The window system wants the scene drawn: the paint cycle runs, presenting into this paint.
    void paintRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeBars();
    void drawBitmap(QPainter& painter);
    void watchScreen(QScreen* screen);
    QRegion uncoveredRegion() const;
    QRegion changedRegion();

    QWidget* topBar = nullptr;
    QWidget* bottomBar = nullptr;
    int topHeight = 0;
    int bottomHeight = 0;
    const doppler::RasterSurface* raster = nullptr;
    DamageTracker* damage = nullptr;
    QImage wrapper;
    QPainter* activePainter = nullptr; // set while a paint event runs the paint cycle
    QMetaObject::Connection screenChangedConnection;
    QMetaObject::Connection dpiConnection;
};
