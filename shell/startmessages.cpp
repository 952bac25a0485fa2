// Holding Qt's start-up messages, and the one line printed when there is no display.
#include "startmessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

std::mutex Lock;
std::vector<HeldMessage> Held;
QtMessageHandler QtHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt aborts after this handler returns; leave first, without running anything more of Qt.
        std::fputs("doppler-effect: ディスプレイを開けませんでした (could not open the display)\n", stderr);
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> guard(Lock);
    Held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                    QByteArray(context.category), text});
}

} // namespace

void HoldStartMessages()
{
    QtHandler = qInstallMessageHandler(HoldMessage);
}

void ReleaseStartMessages()
{
    qInstallMessageHandler(QtHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard<std::mutex> guard(Lock);
        messages.swap(Held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.File.isNull() ? nullptr : message.File.constData(), message.Line,
                                         message.Function.isNull() ? nullptr : message.Function.constData(),
                                         message.Category.isNull() ? nullptr : message.Category.constData());
        if (QtHandler != nullptr)
            QtHandler(message.Type, context, message.Text);
        else
            qt_message_output(message.Type, context, message.Text);
    }
}
