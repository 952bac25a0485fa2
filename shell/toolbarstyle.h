// The toolbar's geometry: buttons edge to edge from the left, 8-pixel separators, no frame or handle.
#pragma once

#include <QProxyStyle>

class ToolbarStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Draws like the application's style, whichever it is when drawing.
    ToolbarStyle() = default;

    // Height of the etched line along the toolbar's top edge, in pixels.
    static constexpr int TopEdge = 2;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
