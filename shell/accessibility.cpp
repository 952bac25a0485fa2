// What a screen reader hears of the scene. Its description is computed each time a reader asks,
// so the animation sends assistive technology nothing on its ticks.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "mainwindow.h"
#include "ratiotext.h"
#include "scenewidget.h"
#include "simulationstate.h"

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
            return QStringLiteral("ドップラー効果のアニメーション");
        if (kind == QAccessible::Description) {
            const auto* form = qobject_cast<const MainWindow*>(widget()->window());
            const auto* scene = static_cast<const SceneWidget*>(widget());
            if (form != nullptr)
                return describeScene(form->state(), scene->deviceSize().width());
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
    QString text = QStringLiteral("コマ%1。音源のアヒルは音速の%2倍（1コマに%3ピクセル、音は%4ピクセル）で右へ進み、"
                                  "%5コマごとに波面を出します。波面は%6個。")
                       .arg(state.frame)
                       .arg(ratioText(state.speedRatio))
                       .arg(state.sourceSpeed)
                       .arg(state.waveSpeed)
                       .arg(state.emissionPeriod)
                       .arg(state.waveFrontCount());
    switch (state.speedRegime()) {
    case doppler::Regime::AtRest:
        text += QStringLiteral("音源は止まっていて、波面は同じ中心の半円です。");
        break;
    case doppler::Regime::BelowSound:
        text += QStringLiteral("波面は音源の前で詰まり、後ろで広がっています。");
        break;
    case doppler::Regime::AtSound:
        text += QStringLiteral("音源は音と同じ速さで、波面はすべて音源の位置で接しています。");
        break;
    case doppler::Regime::AboveSound:
        text += QStringLiteral("音源は音より速く、波面は後ろに残って衝撃波の円錐の縁を作っています。");
        break;
    }
    if (state.sourceXForFrame() >= clientWidth)
        text += QStringLiteral("音源は画面の右の外へ出ました。");
    return text;
}
