// Presenting a frame: the bitmap's own pixels painted at once, one bitmap pixel per device pixel.
#include "scenewidget.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "rastersurface.h"
#include "repaintregion.h"
#include "windowdefinition.h"

SceneWidget::SceneWidget(QWidget* parent)
    : SceneWidget(nullptr, nullptr, parent)
{
}

SceneWidget::SceneWidget(QWidget* top, QWidget* bottom, QWidget* parent)
    : QWidget(parent)
    , topBar(top)
    , bottomBar(bottom)
{
    // Every pixel comes from the bitmap (or white), so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QWidget* bar : {topBar, bottomBar}) {
        if (bar != nullptr)
            bar->setParent(this);
    }
    placeBars();
}

void SceneWidget::hideBitmap()
{
    raster = nullptr;
    wrapper = QImage();
}

QSize SceneWidget::deviceSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

const QImage& SceneWidget::shownImage()
{
    if (raster == nullptr || raster->width() <= 0 || raster->height() <= 0) {
        wrapper = QImage();
        return wrapper;
    }
    // Refitting the bitmap may move or resize its buffer: wrap it again when it has.
    const auto* bits = reinterpret_cast<const uchar*>(raster->pixels());
    const qreal ratio = devicePixelRatioF();
    if (wrapper.isNull() || wrapper.constBits() != bits || wrapper.width() != raster->width()
        || wrapper.height() != raster->height() || wrapper.devicePixelRatio() != ratio) {
        wrapper = QImage(bits, raster->width(), raster->height(), raster->width() * 4, QImage::Format_RGB32);
        wrapper.setDevicePixelRatio(ratio);
    }
    return wrapper;
}

void SceneWidget::present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed)
{
    raster = &bitmap;
    // At once, not deferred: the caller draws the next frame into the bitmap right after this.
    repaint(uncoveredRegion() & changedRegion(changed));
}

bool SceneWidget::event(QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        emit resized();
#endif
    return QWidget::event(event);
}

void SceneWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& image = shownImage();
    // A rectangle at a time: under a clip of one rectangle Qt copies the image's rows straight
    // across, where a clip of several sends it down its general path, span by span on a pool of
    // threads that costs more to wake than the copy itself.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        drawBitmap(painter, image);
    }
    emit painted();
}

void SceneWidget::resizeEvent(QResizeEvent*)
{
    placeBars();
    emit resized();
}

void SceneWidget::showEvent(QShowEvent*)
{
    // A new scale changes the device size without a resize event, so watch for it.
    QWindow* window = this->window()->windowHandle();
    if (window == nullptr || screenChangedConnection)
        return;
    screenChangedConnection = connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) {
        watchScreen(screen);
        emit resized();
    }, Qt::QueuedConnection);
    watchScreen(window->screen());
}

void SceneWidget::watchScreen(QScreen* screen)
{
    disconnect(dpiConnection);
    if (screen != nullptr)
        dpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &SceneWidget::resized,
                                Qt::QueuedConnection);
}

void SceneWidget::placeBars()
{
    if (topBar != nullptr)
        topBar->setGeometry(0, 0, width(), doppler::ui::ToolBar.box.height);
    if (bottomBar != nullptr)
        bottomBar->setGeometry(0, height() - doppler::ui::StatusBar.box.height, width(), doppler::ui::StatusBar.box.height);
}

void SceneWidget::drawBitmap(QPainter& painter, const QImage& image)
{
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

QRegion SceneWidget::uncoveredRegion() const
{
    QRegion region(rect());
    for (const QWidget* bar : {topBar, bottomBar}) {
        if (bar != nullptr && bar->isVisible())
            region -= bar->geometry();
    }
    return region;
}

// What changed, in widget coordinates; the whole scene for a new size.
QRegion SceneWidget::changedRegion(std::optional<std::span<const doppler::Rect>> changed)
{
    if (!changed || shownImage().size() != deviceSize())
        return QRegion(rect());
    return repaintRegion(*changed, devicePixelRatioF());
}
