/*
 * Uploads pictures strictly in sequence, with the owner's callbacks able to stop the run after
 * each one, and words a failure for the log and for the user.
 */
#include "core/upload/PickedImageUpload.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/upload/ImageUpload.h"

QCoro::Task<> uploadPickedImages(QList<PickedImage> picked, QString tag, std::function<bool()> alive,
                                 std::function<bool(const QString &address)> take)
{
    for (qsizetype i = 0; i < picked.size(); ++i) {
        // The list is the coroutine's own copy, so this reference stays valid across the await.
        const PickedImage &image = picked[i];
        logLine(tag + QStringLiteral("uploading[%1]: %2, %3 bytes").arg(QString::number(i), image.name, QString::number(image.size)));
        QCoro::Task<QString> upload = uploadImageByPolicy(image);
        const QString address = co_await std::move(upload);
        // The owner may have gone during the upload, so this comes before take() is called.
        if (!alive())
            co_return;
        logLine(tag + QStringLiteral("upload[%1] result: %2").arg(QString::number(i), address));
        if (!take(address))
            co_return;
    }
}

QString logUploadFailure(const QString &tag, const std::exception &e)
{
    logLine(tag + QStringLiteral("upload error: ") + errorText(e));
    return QStringLiteral("上传失败: ") + withoutExceptionPrefix(errorText(e));
}
