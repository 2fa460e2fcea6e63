#pragma once

#include "core/storage/PlatformChannels.h"

// "saveImage" {bytes (PNG), name} → the path of the picture written into the
// user's pictures folder. The name is reduced to letters, digits, "_", "-"
// and "."; an existing picture is never overwritten. A failure is an AppError
// and leaves no file, not even part of one.
class PhotoAlbumPlugin {
public:
    static PlatformChannels::Handler handler();
    static QCoro::Task<QVariant> handle(QString method, QVariantMap args);
};
