#pragma once

#include "core/upload/PickedImage.h"

#include <QCoroTask>
#include <QString>

class SocketService;

// The extension a stored picture keeps: the file name from its last "." on,
// when what follows the dot is ASCII letters and digits only; else ".png".
QString pictureExtension(const QString &fileName);

// A file name as it may stand in a form's quoted filename parameter:
// quotes and line breaks percent-escaped.
QString formFileName(const QString &fileName);

// Uploads the picture straight to object storage under a server-issued
// policy, the file sent from disk. Answers "/" + the object key.
QCoro::Task<QString> uploadImageByPolicy(SocketService &socket, PickedImage image);
// The same through the process's socket service (created on first use).
QCoro::Task<QString> uploadImageByPolicy(PickedImage image);
QCoro::Task<QString> uploadImageByPolicy(QByteArray bytes, QString fileName);
