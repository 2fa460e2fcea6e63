/*
 * Answers a request to pick files with one map per chosen file, holding its name, its path and, on
 * request, its bytes. The paths come from an installed chooser if there is one, otherwise from the
 * Qt file dialog; everything after that is the same for both.
 */
#include "host/FilePickerPlugin.h"

#include "host/PluginSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString filterFor(const QString &type)
{
    if (type == QLatin1String("image"))
        return QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic)");
    if (type == QLatin1String("video"))
        return QStringLiteral("Videos (*.mp4 *.mov *.m4v *.avi *.mkv *.webm)");
    // Any other type gets an empty filter, so the dialog shows all files.
    return QString();
}

FilePickerPlugin::Chooser &chooser()
{
    static FilePickerPlugin::Chooser c;
    return c;
}

QStringList chooseWithDialog(const QString &type, bool allowMultiple)
{
    const QString filter = filterFor(type);
    const QString folder = QStandardPaths::writableLocation(type == QLatin1String("video") ? QStandardPaths::MoviesLocation
                                                                                          : QStandardPaths::PicturesLocation);
    QWidget *parent = QApplication::activeWindow();
    // The dialog calls block until the user closes them. Cancelling gives an empty list in both
    // modes: the single-file call returns an empty path, which must not become an entry.
    if (allowMultiple)
        return QFileDialog::getOpenFileNames(parent, QString(), folder, filter);
    const QString path = QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}
} // namespace

void FilePickerPlugin::setChooser(Chooser c) { chooser() = std::move(c); }

PlatformChannels::Handler FilePickerPlugin::handler()
{
    return &handle;
}

QCoro::Task<QVariant> FilePickerPlugin::handle(QString method, QVariantMap args)
{
    if (method != QLatin1String("pickFiles"))
        throw unknownMethod(channels::filePicker, method);
    const QString type = args.value(QStringLiteral("type")).toString();
    const bool allowMultiple = args.value(QStringLiteral("allowMultiple")).toBool();
    const QStringList paths = chooser() ? chooser()(type, allowMultiple) : chooseWithDialog(type, allowMultiple);
    // Videos are never read into memory here, even when the caller asks for data; they carry only
    // name and path.
    const bool withData = args.value(QStringLiteral("withData")).toBool() && type != QLatin1String("video");
    QVariantList files;
    for (const QString &path : paths) {
        QVariantMap file{{QStringLiteral("name"), QFileInfo(path).fileName()}, {QStringLiteral("path"), path}};
        if (withData) {
            QFile f(path);
            // A file that cannot be opened stays in the result without a bytes entry.
            if (f.open(QIODevice::ReadOnly))
                file.insert(QStringLiteral("bytes"), f.readAll());
        }
        files.append(file);
    }
    co_return files;
}
