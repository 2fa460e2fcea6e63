#pragma once

#include "core/storage/PlatformChannels.h"

// "decode" {charset, bytes} → the text; malformed sequences become U+FFFD.
// An unknown charset is an AppError.
class CharsetConverterPlugin {
public:
    static PlatformChannels::Handler handler();
    static QCoro::Task<QVariant> handle(QString method, QVariantMap args);
};
