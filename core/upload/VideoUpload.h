#pragma once

#include "core/upload/MultipartUpload.h"

#include <QCoroTask>
#include <QString>

class SocketService;

// Uploads a video file for the back office: "AdminCreateUploadVideo" for the
// credentials, then the signed multipart upload. Progress runs from 0 to 1
// (1 only once the upload is complete); answers the video id.
QCoro::Task<QString> uploadVideo(SocketService &socket, QString path, UploadProgress progress, UploadStatus status,
                                 QString title);
QCoro::Task<QString> uploadVideo(QString path, UploadProgress progress, UploadStatus status, QString title);
