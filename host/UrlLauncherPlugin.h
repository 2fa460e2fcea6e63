#pragma once

#include "core/storage/PlatformChannels.h"

// "launch" {url}: opens an absolute http or https address in the default
// browser and answers true; any other address, or a failure to open, is an AppError.
class UrlLauncherPlugin {
public:
    static PlatformChannels::Handler handler();
    static QCoro::Task<QVariant> handle(QString method, QVariantMap args);
};
