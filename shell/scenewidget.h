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
    void SetBars(QWidget* topBar, int topHeight, QWidget* bottomBar, int bottomHeight);
    // The bitmap to show; not owned. Null (or an empty bitmap) shows plain white.
    void SetRaster(const doppler::RasterSurface* raster);
    // What is drawn into the bitmap, so that presenting repaints only what changed; not owned.
    // Without one, presenting repaints the whole scene.
    void SetDamageTracker(DamageTracker* tracker);
    // The client area in device pixels, the size the bitmap is composed at.
    QSize DeviceSize() const;
    // The image the scene paints: it wraps the bitmap's pixels, no copy.
    const QImage& ShownImage();

    // Paints the bitmap as it is at this moment, before anything draws into it again.
    void Present() override;

signals:
    // The client area took a new size, or its pixels a new scale: the resize cycle runs.
    void Resized();
    // The window system wants the scene drawn: the paint cycle runs, presenting into this paint.
    void PaintRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlaceBars();
    void DrawBitmap(QPainter& painter);
    void WatchScreen(QScreen* screen);
    QRegion UncoveredRegion() const;
    QRegion ChangedRegion();

    QWidget* TopBar = nullptr;
    QWidget* BottomBar = nullptr;
    int TopHeight = 0;
    int BottomHeight = 0;
    const doppler::RasterSurface* Raster = nullptr;
    DamageTracker* Damage = nullptr;
    QImage Wrapper;
    QPainter* ActivePainter = nullptr; // set while a paint event runs the paint cycle
    QMetaObject::Connection ScreenChangedConnection;
    QMetaObject::Connection DpiConnection;
};
