#include "core/storage/PlatformChannels.h"

#include "core/base/AppError.h"

PlatformChannels &PlatformChannels::instance()
{
    static PlatformChannels channels;
    return channels;
}

void PlatformChannels::registerChannel(const QString &channel, Handler handler)
{
    if (!m_handlers.contains(channel))
        m_order.append(channel);
    m_handlers.insert(channel, std::move(handler));
}

void PlatformChannels::unregisterChannel(const QString &channel)
{
    m_handlers.remove(channel);
    m_order.removeAll(channel);
}

QCoro::Task<QVariant> PlatformChannels::invoke(QString channel, QString method, QVariantMap args)
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd())
        throw AppError(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    Handler handler = it.value(); // the registry may change while we wait
    co_return co_await handler(method, args);
}
