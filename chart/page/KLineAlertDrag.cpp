/*
 * Limits how often a dragged price is written. move() keeps the newest price and writes it only
 * while the timer is idle; the timeout or end() writes one still waiting.
 */
#include "chart/page/KLineAlertDrag.h"

#include "core/base/Log.h"
#include "core/base/Timings.h"

#include <QTimer>
#include <exception>

KLineAlertDrag::KLineAlertDrag(Write write, QObject *parent)
    : QObject(parent), m_write(std::move(write)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_unwritten)
            flush();
    });
}

void KLineAlertDrag::move(const QString &type, double price)
{
    if (m_type && *m_type != type && m_unwritten)
        flush(); // another line: the first one keeps its last price
    m_type = type;
    m_price = price;
    m_unwritten = true;
    if (!m_timer->isActive())
        flush();
}

void KLineAlertDrag::end()
{
    m_timer->stop();
    if (m_unwritten)
        flush();
    // flush() has just restarted the timer, so it is stopped again; m_type is cleared last because
    // flush() dereferences it.
    m_timer->stop();
    m_type.reset();
}

void KLineAlertDrag::flush()
{
    // Cleared before the callback runs, so a write that throws is logged and not tried again at
    // the timeout.
    m_unwritten = false;
    m_timer->start(Timings::current().alertDragWrite);
    try {
        m_write(*m_type, m_price);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[kline] setAlert error: ") + QString::fromUtf8(e.what()));
    }
}

QList<PriceAlert> KLineAlertDrag::drawn(QList<PriceAlert> alerts) const
{
    if (!m_type)
        return alerts;
    for (PriceAlert &alert : alerts)
        if (alert.type == *m_type)
            alert.price = m_price;
    return alerts;
}
