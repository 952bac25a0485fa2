// Holding Qt's start-up messages, and the one line printed when there is no display.
#include "startmessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "windowdefinition.h"

namespace {

// Keeps Qt's messages from start-up in memory and passes them on later, unless one of them is
// fatal. Between holdStartMessages() and releaseStartMessages(), holdMessage() copies each message
// and its context under the lock; the release then replays them in arrival order. A fatal message
// is not queued: it prints one line and ends the process, so what was held until then is never
// shown.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex lock;
std::vector<HeldMessage> held;
QtMessageHandler qtHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt aborts after this handler returns; leave first, without running anything more of Qt.
        std::fwrite(doppler::ui::NoDisplayMessage.data(), 1, doppler::ui::NoDisplayMessage.size(), stderr);
        std::fputc('\n', stderr);
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> guard(lock);
    held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                    QByteArray(context.category), text});
}

} // namespace

void holdStartMessages()
{
    qtHandler = qInstallMessageHandler(holdMessage);
}

void releaseStartMessages()
{
    // Put back before the replay: the loop calls qtHandler directly, and new messages no longer
    // land in the list being emptied.
    qInstallMessageHandler(qtHandler);
    std::vector<HeldMessage> messages;
    {
        // Only the swap needs the lock; handlers run without it.
        const std::lock_guard<std::mutex> guard(lock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        // A null pointer was kept as a null QByteArray, whose constData() would give an empty
        // string, so null is passed on explicitly.
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(), message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        if (qtHandler != nullptr)
            qtHandler(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
}
