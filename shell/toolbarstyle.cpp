// Buttons at x 0, 31, 54, 85: no margins or spacing, so only the buttons and separators add up.
#include "toolbarstyle.h"

#include <QPainter>
#include <QStyleOption>

#include "windowdefinition.h"

int ToolbarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ToolBarFrameWidth:
    case PM_ToolBarItemMargin:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarHandleExtent:
        return 0;
    case PM_ToolBarSeparatorExtent:
        return doppler::ui::ToolSeparatorWidth;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void ToolbarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element != CE_ToolBar) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A flat bar under the menu, set off by an etched line along its top.
    const QRect bar = option->rect;
    painter->fillRect(bar, option->palette.window());
    painter->fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), option->palette.mid());
    painter->fillRect(QRect(bar.left(), bar.top() + 1, bar.width(), 1), option->palette.light());
}
