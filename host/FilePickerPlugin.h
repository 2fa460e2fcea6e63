#pragma once

#include "core/storage/PlatformChannels.h"

// "pickFiles" {type: "image" | "video" | "any", allowMultiple, withData}
// → list of {name, path, bytes (when withData)}, empty when cancelled.
class FilePickerPlugin {
public:
    static PlatformChannels::Handler handler();
    static QCoro::Task<QVariant> handle(QString method, QVariantMap args);
};
