// Presenting a frame: the bitmap's own pixels painted at once, one bitmap pixel per device pixel.
#include "scenewidget.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "damagetracker.h"
#include "rastersurface.h"

SceneWidget::SceneWidget(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel comes from the bitmap (or white), so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SceneWidget::SetBars(QWidget* topBar, int topHeight, QWidget* bottomBar, int bottomHeight)
{
    TopBar = topBar;
    TopHeight = topHeight;
    BottomBar = bottomBar;
    BottomHeight = bottomHeight;
    PlaceBars();
}

void SceneWidget::SetRaster(const doppler::RasterSurface* raster)
{
    Raster = raster;
    Wrapper = QImage();
}

void SceneWidget::SetDamageTracker(DamageTracker* tracker)
{
    Damage = tracker;
}

QSize SceneWidget::DeviceSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

const QImage& SceneWidget::ShownImage()
{
    if (Raster == nullptr || Raster->Width() <= 0 || Raster->Height() <= 0) {
        Wrapper = QImage();
        return Wrapper;
    }
    // Refitting the bitmap may move or resize its buffer: wrap it again when it has.
    const auto* bits = reinterpret_cast<const uchar*>(Raster->Pixels());
    const qreal ratio = devicePixelRatioF();
    if (Wrapper.isNull() || Wrapper.constBits() != bits || Wrapper.width() != Raster->Width()
        || Wrapper.height() != Raster->Height() || Wrapper.devicePixelRatio() != ratio) {
        Wrapper = QImage(bits, Raster->Width(), Raster->Height(), Raster->Width() * 4, QImage::Format_RGB32);
        Wrapper.setDevicePixelRatio(ratio);
    }
    return Wrapper;
}

void SceneWidget::Present()
{
    if (ActivePainter != nullptr) {
        DrawBitmap(*ActivePainter);
        if (Damage != nullptr)
            Damage->NoteShown();
        return;
    }
    // At once, not deferred: the caller draws the next frame into the bitmap right after this.
    repaint(UncoveredRegion() & ChangedRegion());
}

bool SceneWidget::event(QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        emit Resized();
#endif
    return QWidget::event(event);
}

void SceneWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ActivePainter = &painter;
    emit PaintRequested();
    ActivePainter = nullptr;
}

void SceneWidget::resizeEvent(QResizeEvent*)
{
    PlaceBars();
    emit Resized();
}

void SceneWidget::showEvent(QShowEvent*)
{
    // A new scale changes the device size without a resize event, so watch for it.
    QWindow* window = this->window()->windowHandle();
    if (window == nullptr || ScreenChangedConnection)
        return;
    ScreenChangedConnection = connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) {
        WatchScreen(screen);
        emit Resized();
    }, Qt::QueuedConnection);
    WatchScreen(window->screen());
}

void SceneWidget::WatchScreen(QScreen* screen)
{
    disconnect(DpiConnection);
    if (screen != nullptr)
        DpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &SceneWidget::Resized,
                                Qt::QueuedConnection);
}

void SceneWidget::PlaceBars()
{
    if (TopBar != nullptr)
        TopBar->setGeometry(0, 0, width(), TopHeight);
    if (BottomBar != nullptr)
        BottomBar->setGeometry(0, height() - BottomHeight, width(), BottomHeight);
}

void SceneWidget::DrawBitmap(QPainter& painter)
{
    const QImage& image = ShownImage();
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.drawImage(QPointF(0, 0), image);
    // Until the next refit the bitmap may be smaller than the widget: the rest is white. The edges
    // stay on the bitmap's own device pixels: at a fractional scale a whole logical pixel would
    // whiten its last row or column.
    const QSizeF shown = image.deviceIndependentSize();
    if (shown.width() < width())
        painter.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), Qt::white);
    if (shown.height() < height())
        painter.fillRect(QRectF(0, shown.height(), std::min<qreal>(shown.width(), width()), height() - shown.height()), Qt::white);
}

QRegion SceneWidget::UncoveredRegion() const
{
    QRegion region(rect());
    for (const QWidget* bar : {TopBar, BottomBar}) {
        if (bar != nullptr && bar->isVisible())
            region -= bar->geometry();
    }
    return region;
}

// One rectangle around all that changed, in widget coordinates: each rectangle repainted costs a
// request to the window system, more than the pixels it would save.
QRegion SceneWidget::ChangedRegion()
{
    const std::optional<QRegion> changed = Damage != nullptr ? Damage->TakeChanged() : std::nullopt;
    if (!changed || ShownImage().size() != DeviceSize())
        return QRegion(rect());
    const QRect device = changed->boundingRect();
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0 || device.isEmpty())
        return device;
    // Device pixels that straddle two logical ones take both.
    const int left = static_cast<int>(std::floor(device.left() / ratio));
    const int top = static_cast<int>(std::floor(device.top() / ratio));
    const int right = static_cast<int>(std::ceil((device.right() + 1) / ratio));
    const int bottom = static_cast<int>(std::ceil((device.bottom() + 1) / ratio));
    return QRect(left, top, right - left, bottom - top);
}
