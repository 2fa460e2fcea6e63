/*
 * Answers from a hash in memory without ever suspending; a write replaces an earlier value, and
 * removing an unknown key does nothing.
 */
#include "host/MemorySecretStore.h"

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return;
}
