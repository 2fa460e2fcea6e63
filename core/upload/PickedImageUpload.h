#pragma once

#include "core/upload/PickedImage.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>
#include <functional>

// Uploads picked pictures one after another, each step logged after tag
// ("uploading[0]: a.png, 1024 bytes", "upload[0] result: /x"). After each
// upload alive() is asked before the result is logged: false ends the loop
// there (its owner has gone). take() then gets the address, empty when the
// storage gave none, and answers whether the rest should follow. A failure
// propagates; what was taken stays taken.
QCoro::Task<> uploadPickedImages(QList<PickedImage> picked, QString tag, std::function<bool()> alive,
                                 std::function<bool(const QString &address)> take);

// Logs a failed pick or upload after tag ("upload error: ...") and gives the
// text to show ("上传失败: " and the reason).
QString logUploadFailure(const QString &tag, const std::exception &e);
