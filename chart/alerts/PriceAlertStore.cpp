/*
 * Keeps the alert list as one JSON array in storage and evaluates it against live prices. No list
 * is cached here: each change loads the array, edits the copy and hands it to saveAlerts, the one
 * place that writes and emits changed(). checkAlerts takes the same path to store notification
 * times, so a price check can also emit changed(). There is no suspension point between loading
 * the list and starting its write, which keeps two operations from interleaving.
 */
#include "chart/alerts/PriceAlertStore.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/OrderedJson.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/quotes/WatchStock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <cmath>

PriceAlertStore::PriceAlertStore(AppContext &context)
    : m_storage(context.get<StorageService>()), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

QList<PriceAlert> PriceAlertStore::loadAlerts() const
{
    QList<PriceAlert> alerts;
    const QJsonArray stored = m_storage.get<QJsonArray>(storageKey).value_or(QJsonArray());
    for (const QJsonValue &item : stored) {
        try {
            if (!item.isObject())
                throw AppError(QStringLiteral("not an object"));
            alerts.append(PriceAlert::fromJson(item.toObject()));
        } catch (const std::exception &e) {
            logLine(skippedLogPrefix + errorText(e));
        }
    }
    return alerts;
}

QCoro::Task<> PriceAlertStore::saveAlerts(QList<PriceAlert> alerts)
{
    OrderedJsonArray out;
    for (const PriceAlert &alert : alerts)
        out.append(alert.toJson());
    // Compared before the write starts, because loadAlerts() reads the same storage key that set()
    // is about to replace.
    const bool different = loadAlerts() != alerts;
    QCoro::Task<> write = m_storage.set(storageKey, out);
    if (different)
        emit changed();
    // Nothing of this object is touched after the write is started.
    co_await std::move(write);
}

// The id follows the clock but never falls behind the last one: after 1000, a clock set back to
// 900 gives 1001.
QString PriceAlertStore::newAlertId()
{
    // Two alerts made in the same millisecond still get different ids.
    m_lastId = std::max(m_clock(), m_lastId + 1);
    return QString::number(m_lastId);
}

QCoro::Task<> PriceAlertStore::setAlert(QString code, QString type, std::optional<double> price)
{
    if (price && !std::isfinite(*price))
        throw AppError(QStringLiteral("price: not a finite number"));
    QList<PriceAlert> alerts = loadAlerts();
    // Removing first keeps at most one alert per code and type; the replacement goes to the end of
    // the list with a new id and no notification time.
    alerts.removeIf([&](const PriceAlert &a) { return a.code == code && a.type == type; });
    if (price && *price > 0) {
        PriceAlert alert;
        alert.id = newAlertId();
        alert.code = code;
        alert.type = type;
        alert.price = *price;
        alert.createdAt = m_clock();
        alerts.append(alert);
    }
    co_await saveAlerts(std::move(alerts));
}

QCoro::Task<> PriceAlertStore::saveWithout(std::function<bool(const PriceAlert &)> removed)
{
    QList<PriceAlert> alerts = loadAlerts();
    alerts.removeIf(removed);
    return saveAlerts(std::move(alerts));
}

QCoro::Task<> PriceAlertStore::deleteAlertById(QString id)
{
    return saveWithout([id](const PriceAlert &a) { return a.id == id; });
}

QCoro::Task<> PriceAlertStore::deleteAlertsByIds(QSet<QString> ids)
{
    return saveWithout([ids](const PriceAlert &a) { return ids.contains(a.id); });
}

QList<PriceAlert> PriceAlertStore::alertsForCode(const QString &code) const
{
    QList<PriceAlert> out;
    for (const PriceAlert &a : loadAlerts())
        if (a.code == code)
            out.append(a);
    return out;
}

PriceAlertStore::AlertPrices PriceAlertStore::alertPricesForCode(const QString &code) const
{
    AlertPrices prices;
    // The first match in stored order wins should a code hold several alerts of one type.
    for (const PriceAlert &a : alertsForCode(code)) {
        if (a.isUp() && !prices.up)
            prices.up = a.price;
        else if (a.type == QLatin1StringView("down") && !prices.down)
            prices.down = a.price;
    }
    return prices;
}

bool PriceAlertStore::isTriggered(const PriceAlert &alert, double currentPrice)
{
    // Written as a negation so that a NaN price also counts as no price.
    if (!alert.enabled || !(currentPrice > 0))
        return false;
    return alert.isUp() ? currentPrice >= alert.price : currentPrice <= alert.price;
}

PriceAlertStore::AlertCheck PriceAlertStore::checkAlerts(const QList<WatchStock> &watchlist)
{
    const QList<PriceAlert> alerts = loadAlerts();
    if (alerts.isEmpty())
        return {};
    QHash<QString, double> prices;
    // A stock without a positive price stays out of the map, so its alerts keep their notification
    // time instead of being reset.
    for (const WatchStock &stock : watchlist)
        if (stock.price > 0)
            prices.insert(stock.code, stock.price);

    const qint64 now = m_clock();
    const qint64 quiet = Timings::current().alertRenotify.count();
    int count = 0;
    bool newlyNotified = false;
    QList<PriceAlert> next;
    next.reserve(alerts.size());
    for (PriceAlert alert : alerts) {
        const auto price = prices.constFind(alert.code);
        if (price != prices.constEnd()) {
            if (!isTriggered(alert, *price)) {
                // Back to 0, so the next crossing notifies at once instead of waiting out the
                // quiet interval.
                alert.lastNotifiedAt = 0;
            } else {
                ++count;
                // Strictly longer: with a quiet interval of 1000 and a last notice at 5000, 6000
                // stays silent and 6001 notifies. The count rises either way.
                if (now - alert.lastNotifiedAt > quiet) {
                    alert.lastNotifiedAt = now;
                    newlyNotified = true;
                }
            }
        }
        next.append(alert);
    }
    spawn(saveAlerts(std::move(next)), QStringLiteral("[PriceAlert] save failed: "));
    return {count, newlyNotified};
}
