// What a screen reader hears of the scene. Its description is computed each time a reader asks,
// so the animation sends assistive technology nothing on its ticks.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ratiotext.h"
#include "scenedescription.h"
#include "scenewidget.h"
#include "simulationstate.h"
#include "definedcontrol.h"

namespace {

class SceneAccessible final : public QAccessibleWidget {
public:
    explicit SceneAccessible(QWidget* scene)
        : QAccessibleWidget(scene, QAccessible::Animation)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return definedText(doppler::ui::Scene.name);
        if (kind == QAccessible::Description) {
            const auto* scene = static_cast<const SceneWidget*>(widget());
            return describeScene(scene->shownState(), scene->deviceSize().width());
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* sceneFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("SceneWidget") && object != nullptr && object->isWidgetType())
        return new SceneAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installAccessibleScene()
{
    QAccessible::installFactory(sceneFactory);
}

QString describeScene(const doppler::SimulationState& state, int clientWidth)
{
    return QString::fromStdString(doppler::describeScene(state, clientWidth, decimalSeparator()));
}
