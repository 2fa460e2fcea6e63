#include "core/ui/WidgetSnapshot.h"

#include "core/base/AppError.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/Theme.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QWidget>
#include <QtConcurrent>

QImage renderWidget(QWidget *widget, qreal pixelRatio)
{
    if (!widget || widget->size().isEmpty() || pixelRatio <= 0)
        return {};
    QImage image((QSizeF(widget->size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Theme::background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QCoro::Task<QByteArray> encodePngInBackground(QImage image)
{
    // A named future: a temporary that lives across the suspension is not safe with GCC 12.
    QFuture<QByteArray> encoded = QtConcurrent::run(encodePng, image);
    co_return co_await encoded;
}

QCoro::Task<QString> saveToPhotoAlbum(QByteArray png, QString name)
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("bytes"), png);
    arguments.insert(QStringLiteral("name"), name);
    const QString method = QStringLiteral("saveImage");
    const QVariant answer = co_await PlatformChannels::instance().invoke(channels::photoAlbum, method, arguments);
    const QString file = answer.toString();
    if (file.isEmpty())
        throw AppError(QStringLiteral("相册未返回保存的文件"));
    co_return file;
}
