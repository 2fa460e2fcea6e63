#include "host/PhotoAlbumPlugin.h"

#include "host/PluginSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
QString safeBaseName(QString name)
{
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name.chop(4);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("image") : name;
}
} // namespace

PlatformChannels::Handler PhotoAlbumPlugin::handler()
{
    return [](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); };
}

QCoro::Task<QVariant> PhotoAlbumPlugin::handle(QString method, QVariantMap args)
{
    if (method != QLatin1String("saveImage"))
        throw unknownMethod(channels::photoAlbum, method);
    const QByteArray bytes = args.value(QStringLiteral("bytes")).toByteArray();
    if (bytes.isEmpty())
        throw AppError(QStringLiteral("No picture to save"));
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        throw AppError(QStringLiteral("No pictures folder"));
    const QString base = safeBaseName(args.value(QStringLiteral("name")).toString());
    QString path = QDir(dir).filePath(base + QStringLiteral(".png"));
    for (int n = 1; QFile::exists(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1_%2.png").arg(base).arg(n));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        throw AppError(QStringLiteral("Could not save the picture: ") + file.errorString());
    co_return path;
}
