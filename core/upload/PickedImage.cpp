/*
 * Turns the picker's reply into pictures that hold either their contents or a readable path, never
 * both, and reads a path's contents only when they are asked for.
 */
#include "core/upload/PickedImage.h"

#include "core/storage/PlatformChannels.h"

#include <QFile>
#include <QFileInfo>

QByteArray PickedImage::bytes() const
{
    // Delivered contents win over the path; with neither, the empty data is the answer.
    if (!data.isEmpty() || path.isEmpty())
        return data;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QCoro::Task<QList<PickedImage>> pickImages(bool allowMultiple)
{
    const QVariantMap args{{QStringLiteral("type"), QStringLiteral("image")},
                           {QStringLiteral("allowMultiple"), allowMultiple},
                           {QStringLiteral("withData"), false}};
    const QVariant result =
        co_await PlatformChannels::instance().invoke(channels::filePicker, QStringLiteral("pickFiles"), args);
    QList<PickedImage> out;
    for (const QVariant &entry : result.toList()) {
        const QVariantMap file = entry.toMap();
        PickedImage image;
        image.path = file.value(QStringLiteral("path")).toString();
        image.name = file.value(QStringLiteral("name")).toString();
        image.data = file.value(QStringLiteral("bytes")).toByteArray();
        // Built before the path may be cleared below, so that a missing name can still be taken
        // from it.
        const QFileInfo info(image.path);
        if (image.name.isEmpty())
            image.name = info.fileName();
        if (!image.data.isEmpty()) {
            // Contents that came along make the path superfluous; clearing it leaves one source,
            // and the size is that of the data.
            image.path.clear();
            image.size = image.data.size();
        } else if (!image.path.isEmpty() && info.isFile() && info.isReadable() && info.size() > 0) {
            image.size = info.size();
        } else {
            continue;
        }
        out.append(image);
    }
    co_return out;
}
