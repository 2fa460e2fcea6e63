/*
 * Keeps one waiting push per code and level and hands them to the store when a single-shot timer
 * runs out. The first push arms the timer and later ones do not extend the wait. m_buffered and
 * m_order hold the same keys and must change together.
 */
#include "chart/data/ChartMerger.h"

#include "chart/data/ChanDataStore.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Timings.h"

ChartMerger::ChartMerger(ChanDataStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ChartMerger::flush);
}

QString ChartMerger::mergeKey(const std::optional<QString> &code, const QString &level)
{
    // The code goes in as received, prefix included, so dropBufferedBars must be given the same
    // spelling that was buffered. An absent and an empty code share a key.
    return code.value_or(QString()) + QLatin1Char('_') + level;
}

void ChartMerger::bufferLastChangedKLine(const QString &name, const QJsonValue &body,
                                         const std::optional<QString> &code)
{
    buffer(BufferedPush{name, body, code, nullptr});
}

void ChartMerger::bufferLastChangedKLine(const QString &name, std::shared_ptr<const ChartPushPayload> payload,
                                         const std::optional<QString> &code)
{
    buffer(BufferedPush{name, QJsonValue(), code, std::move(payload)});
}

void ChartMerger::buffer(BufferedPush push)
{
    const QStringList parts = push.name.split(QLatin1Char('-'));
    if (parts.size() < 2)
        return;
    const QString key = mergeKey(push.code, parts.at(1));
    if (!m_buffered.contains(key))
        m_order.append(key);
    // A newer push replaces the older one and keeps its place.
    m_buffered.insert(key, std::move(push));
    if (!m_armed)
        arm();
}

void ChartMerger::dropBufferedBars(const std::optional<QString> &code, const QString &level)
{
    const QString key = mergeKey(code, level);
    if (m_buffered.remove(key))
        m_order.removeOne(key);
}

void ChartMerger::resetMerger()
{
    m_timer.stop();
    m_armed = false;
    m_buffered.clear();
    m_order.clear();
}

void ChartMerger::arm()
{
    m_armed = true;
    m_timer.start(Timings::current().mergerFlush);
}

void ChartMerger::flush()
{
    // Cleared first so that a push buffered while the batch is applied can arm a new window.
    m_armed = false;
    if (m_order.isEmpty())
        return;
    QList<BufferedPush> batch;
    batch.reserve(m_order.size());
    for (const QString &key : std::as_const(m_order))
        batch.append(m_buffered.value(key));
    // Emptied before the store is called, since its listeners may buffer again; such pushes wait
    // for the next flush.
    m_buffered.clear();
    m_order.clear();
    for (const BufferedPush &push : std::as_const(batch)) {
        // Runs in a timer callback: nothing may escape.
        try {
            if (push.payload)
                m_store.applyChartPush(push.name, *push.payload, push.code);
            else
                m_store.applyChartPush(push.name, push.body, push.code);
        } catch (...) {
            logLine(QStringLiteral("[ChartMerger] flush error: ") + errorText(std::current_exception()));
        }
    }
    if (!m_order.isEmpty() && !m_armed)
        arm();
}
