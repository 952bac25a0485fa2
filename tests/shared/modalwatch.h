// Acting on a modal window from inside its own event loop: a modal dialog's exec() does not return
// until it closes, so the test's answer has to come from a watch started before it opens.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Once a visible modal window of type T is the active one, calls act with it, once. The watch
// ends with the context object, or after acting.
template <typename T>
void whenModalShows(QObject* context, std::function<void(T*)> act)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act = std::move(act)] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (shown == nullptr || !shown->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(shown);
    });
    poll->start(10);
}
