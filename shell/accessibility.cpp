// Japanese names and descriptions for screen readers. The scene's description is computed each
// time a reader asks, so the animation sends assistive technology nothing on its ticks.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "conversions.h"
#include "mainwindow.h"
#include "ratiotext.h"
#include "scenewidget.h"
#include "optionsdialog.h"
#include "simulationstate.h"
#include "updown.h"

namespace {

// What each command does, by action name; the buttons' names come from the actions' captions.
QString actionDescription(const QAction* action)
{
    const QString name = action->objectName();
    if (name == QLatin1String("startAction"))
        return QStringLiteral("アニメーションを始めます");
    if (name == QLatin1String("pauseAction"))
        return QStringLiteral("アニメーションを一時停止します");
    if (name == QLatin1String("stepAction"))
        return QStringLiteral("アニメーションを1コマだけ進めます");
    if (name == QLatin1String("resetAction"))
        return QStringLiteral("最初のコマに戻します");
    if (name == QLatin1String("optionsAction"))
        return QStringLiteral("音源の速さと表示の速さを設定します");
    return action->toolTip();
}

// Keeps a toolbar button's description on its current action: the start/pause button changes
// action while the program runs, and setDefaultAction announces that with a tooltip change.
class ToolButtonDescriber final : public QObject {
public:
    explicit ToolButtonDescriber(QToolButton* button)
        : QObject(button)
    {
        describe(button);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            describe(static_cast<QToolButton*>(watched));
        return false;
    }

private:
    static void describe(QToolButton* button)
    {
        if (const QAction* action = button->defaultAction())
            button->setAccessibleDescription(actionDescription(action));
    }
};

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

void describe(QWidget* widget, const QString& name, const QString& description)
{
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// Every number in it with the locale's separator, as the ratio beside the slider shows it.
QString sliderDescription(const QSlider* slider)
{
    const double ratio = doppler::speedRatioFor(slider->value(), slider->maximum());
    const double step = doppler::speedRatioFor(slider->singleStep(), slider->maximum());
    return QStringLiteral("いまは音速の%1倍。左右の矢印キーで%2ずつ、0から2まで").arg(ratioText(ratio), ratioText(step));
}

} // namespace

void installAccessibleScene()
{
    QAccessible::installFactory(sceneFactory);
}

void describeControls(MainWindow& form, OptionsDialog& dialog)
{
    form.setAccessibleDescription(QStringLiteral("ドップラー効果のアニメーションの画面"));
    describe(form.mainMenu, QStringLiteral("メニュー"), QStringLiteral("設定とアクションのメニュー"));
    describe(form.settingsMenu, QStringLiteral("設定"), QStringLiteral("設定と終了"));
    describe(form.actionMenu, QStringLiteral("アクション"), QStringLiteral("アニメーションの操作"));
    describe(form.toolBar, QStringLiteral("ツールバー"), QStringLiteral("アニメーションを操作するボタン"));
    for (QToolButton* button : {form.resetButton, form.startPauseButton, form.stepButton, form.optionsButton})
        new ToolButtonDescriber(button);
    // The options button's action caption carries the menu's mnemonic and ellipsis.
    form.optionsButton->setAccessibleName(QStringLiteral("設定"));
    // Qt's overflow button, hidden while the toolbar is wide enough for its buttons.
    if (auto* extension = form.toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        describe(extension, QStringLiteral("ほかのボタン"), QStringLiteral("入りきらないボタンを表示します"));

    // The panels keep their texts as names; the descriptions say what the values measure.
    describe(form.statusPanelBar, QStringLiteral("ステータスバー"), QStringLiteral("音源の速さと表示の速さ"));
    describe(form.panels[0], QString(), QStringLiteral("右の欄の見出し"));
    describe(form.panels[1], QString(), QStringLiteral("音源の速さ。音速を1とした倍率"));
    describe(form.panels[2], QString(), QStringLiteral("右の欄の見出し"));
    describe(form.panels[3], QString(), QStringLiteral("表示の速さ。1秒あたりのコマ数"));

    dialog.setAccessibleDescription(QStringLiteral("音源の速さと表示の速さを設定します"));
    describe(dialog.speedSlider, QStringLiteral("音源の速さ（音速=1）"), sliderDescription(dialog.speedSlider));
    QObject::connect(dialog.speedSlider, &QSlider::valueChanged, dialog.speedSlider,
                     [slider = dialog.speedSlider] { slider->setAccessibleDescription(sliderDescription(slider)); });
    describe(dialog.ratioLabel, QString(), QStringLiteral("スライダーの位置が表す音源の速さ"));
    describe(dialog.frameRateEdit, QStringLiteral("表示の速さ(コマ/秒)"),
             QStringLiteral("1秒あたりのコマ数。上下の矢印キーで1ずつ、1から20まで"));
    describe(dialog.frameRateUpDown, QStringLiteral("表示の速さの増減"), QStringLiteral("表示の速さを1ずつ増やしたり減らしたりします"));
    describe(dialog.frameRateUpDown->upButton(), QStringLiteral("増やす"), QStringLiteral("表示の速さを1増やします"));
    describe(dialog.frameRateUpDown->downButton(), QStringLiteral("減らす"), QStringLiteral("表示の速さを1減らします"));
    describe(dialog.okButton, QString(), QStringLiteral("設定を適用して閉じます"));
    describe(dialog.cancelButton, QString(), QStringLiteral("設定を適用せずに閉じます"));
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
