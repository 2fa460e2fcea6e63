/*
 * Saves a picture into the user's pictures folder under a cleaned name that is still free. The
 * bytes go to a temporary file in that same folder, are forced to disk and then renamed, so the
 * picture appears under its final name only when complete. Until the last step the temporary file
 * object deletes its file on any throw.
 */
#include "host/PhotoAlbumPlugin.h"

#include "host/PluginSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Makes a name that cannot leave the folder or be hidden: "../My cat.PNG" loses its ending,
// becomes ".._My_cat" and then "_My_cat". A name with nothing left becomes "image".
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
    return &handle;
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
    // Written in full to a hidden file first and only then given its name:
    // a failed write, flush or sync (a full disk) leaves nothing in the album.
    QTemporaryFile file(QDir(dir).filePath(QStringLiteral(".") + base + QStringLiteral("-XXXXXX.part")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(QStringLiteral("Could not save the picture: ") + file.errorString());
    // flush() only hands the bytes to the system; fsync waits until they are written out, so a
    // late disk error is still reported here.
    if (::fsync(file.handle()) != 0)
        throw AppError(QStringLiteral("Could not save the picture: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // QTemporaryFile creates its file for the owner alone; the finished picture gets mode 0644 so
    // that others can read it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QString path = QDir(dir).filePath(base + QStringLiteral(".png"));
    // Looks for a free name: with cat.png and cat_1.png present, the picture becomes cat_2.png.
    for (int n = 1; QFile::exists(path); ++n)
        path = QDir(dir).filePath(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".png"));
    // The rename never replaces a file: one that took the name meanwhile fails the save.
    if (!file.rename(path))
        throw AppError(QStringLiteral("Could not save the picture: ") + file.errorString());
    // After the rename the object refers to the final name, and its destructor would delete the
    // saved picture without this.
    file.setAutoRemove(false);
    co_return path;
}
