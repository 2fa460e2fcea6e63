#include "core/StorageService.h"

#include "core/PlatformChannels.h"

QCoro::Task<> StorageService::init()
{
    co_await PlatformChannels::instance().invoke(channels::preferences, QStringLiteral("getAll"));
}
