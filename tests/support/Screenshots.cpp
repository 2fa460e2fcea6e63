/*
 * Saves a picture as PNG and trusts the result only after reading the file back.
 */
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

QString saveScreenshot(const QImage &image, const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    if (!dir.mkpath(QStringLiteral("screenshots")) || !dir.cd(QStringLiteral("screenshots")))
        return QString();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    QFile::remove(path); // an old picture must not pass for a new one
    if (image.isNull() || !image.save(path, "PNG"))
        return QString();
    // A file that cannot be decoded loads as a null image of size 0 x 0, which never matches the
    // picture's size.
    if (QFileInfo(path).size() <= 0 || QImage(path).size() != image.size())
        return QString();
    return path;
}
