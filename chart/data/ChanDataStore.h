#pragma once

#include "chart/data/ChanDataEntry.h"
#include "chart/data/ChanDataSnapshot.h"
#include "chart/data/ChartPushPayload.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The process-wide cache of pushed chart data, per stock and level, kept
// until the stock is removed or the store is cleared. Everything runs on the
// UI thread. A push whose payload has the wrong JSON types throws AppError
// before any list changes; callers catch and log it per envelope.
class ChanDataStore {
public:
    using Listener = std::function<void()>;

    ChanDataStore();
    ~ChanDataStore();
    ChanDataStore(const ChanDataStore &) = delete;
    ChanDataStore &operator=(const ChanDataStore &) = delete;

    // One chart push: name "kind-level" (or "UpdateBuyALL"), the envelope's
    // Body (a JSON text in it is decoded here) and its Code (absent: the current code).
    void applyChartPush(const QString &name, const QJsonValue &body, const std::optional<QString> &code);
    // The same push with its Body already read into the model (chartPushParser).
    void applyChartPush(const QString &name, const ChartPushPayload &payload, const std::optional<QString> &code);

    // The entry key: market prefix stripped + "_" + part, or the part alone.
    QString chartDataKey(const std::optional<QString> &code, const QString &part) const;

    void setCurrentStock(const QString &code);
    const QString &currentCode() const { return m_currentCode; }

    std::optional<ChanDataSnapshot> lookupChartData(const std::optional<QString> &code, const QString &level) const;
    // The stock's buy/sell signals; empty when none were pushed.
    QList<ChanSignal> signalList(const std::optional<QString> &code) const;

    void removeChartDataForCode(const QString &code);
    void clearChartData();

    // The body of an unforced focus request: what the cache holds per level,
    // or the empty text when no level has bars.
    QString checkpointSummary(const QString &code) const;

    // Called after every applied push, a removal that removed something and a
    // clear. Gives the function that removes the listener again (safe to call
    // after the store is gone).
    std::function<void()> addChangeListener(Listener listener);

    // Entry keys in the order the entries were created; entry() is valid until the next change.
    QStringList entryKeys() const { return m_order; }
    const ChanDataEntry *entry(const QString &key) const;

private:
    struct Listeners;

    template <typename Body>
    void apply(const QString &name, const std::optional<QString> &code, const Body &body);
    ChanDataEntry &entryFor(const QString &key);
    void mergeBars(ChanDataEntry &entry, const QString &key, QList<ChanBar> fresh);
    void applySignals(const QStringList &items, const std::optional<QString> &code);
    void notify();

    QHash<QString, ChanDataEntry> m_entries;
    QStringList m_order;
    QString m_currentCode;
    std::shared_ptr<Listeners> m_listeners;
};
