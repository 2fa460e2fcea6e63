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
    return QString();
}
} // namespace

PlatformChannels::Handler FilePickerPlugin::handler()
{
    return [](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); };
}

QCoro::Task<QVariant> FilePickerPlugin::handle(QString method, QVariantMap args)
{
    if (method != QLatin1String("pickFiles"))
        throw unknownMethod(channels::filePicker, method);
    const QString filter = filterFor(args.value(QStringLiteral("type")).toString());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QWidget *parent = QApplication::activeWindow();
    QStringList paths;
    if (args.value(QStringLiteral("allowMultiple")).toBool()) {
        paths = QFileDialog::getOpenFileNames(parent, QString(), folder, filter);
    } else {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), folder, filter);
        if (!path.isEmpty())
            paths.append(path);
    }
    const bool withData = args.value(QStringLiteral("withData")).toBool();
    QVariantList files;
    for (const QString &path : paths) {
        QVariantMap file{{QStringLiteral("name"), QFileInfo(path).fileName()}, {QStringLiteral("path"), path}};
        if (withData) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                file.insert(QStringLiteral("bytes"), f.readAll());
        }
        files.append(file);
    }
    co_return files;
}
