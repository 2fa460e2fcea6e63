/*
 * Asks the platform's file picker for a single video and reduces its list of entries to one path
 * or nothing.
 */
#include "core/upload/VideoPick.h"

#include "core/storage/PlatformChannels.h"

QCoro::Task<std::optional<QString>> pickVideoFile()
{
    const QVariantMap args{{QStringLiteral("type"), QStringLiteral("video")},
                           {QStringLiteral("allowMultiple"), false},
                           {QStringLiteral("withData"), false}};
    const QVariant result =
        co_await PlatformChannels::instance().invoke(channels::filePicker, QStringLiteral("pickFiles"), args);
    const QVariantList files = result.toList();
    // An invalid result converts to an empty list as well.
    if (files.isEmpty())
        co_return std::nullopt;
    const QString path = files.first().toMap().value(QStringLiteral("path")).toString();
    // An entry without a path counts as nothing chosen.
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
