#pragma once

#include "core/storage/PlatformChannels.h"

#include <QStringList>
#include <functional>

// "pickFiles" {type: "image" | "video" | "any", allowMultiple, withData}
// → list of {name, path, bytes (when withData)}, empty when cancelled. A
// video's contents are never read, whatever withData says: it may be
// gigabytes, and its upload streams it from the path.
class FilePickerPlugin {
public:
    static PlatformChannels::Handler handler();
    static QCoro::Task<QVariant> handle(QString method, QVariantMap args);

    // Who chooses the files: the system's file dialog unless one is set (tests).
    using Chooser = std::function<QStringList(const QString &type, bool allowMultiple)>;
    static void setChooser(Chooser chooser);
};
