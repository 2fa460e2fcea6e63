#pragma once

#include "chart/alerts/PriceAlert.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class AppContext;
class StorageService;
struct WatchStock;

// The price alerts of this device, kept under the storage key "alerts", and
// the check of them against the watchlist prices with the bell's count.
// Every operation reads the whole list, changes it and writes it back.
class PriceAlertStore : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("alerts");
    static inline const QString skippedLogPrefix = QStringLiteral("[PriceAlert] skipped a stored alert that cannot be read: ");

    using Clock = std::function<qint64()>; // milliseconds since the epoch

    explicit PriceAlertStore(AppContext &context);

    // Tests drive time by hand.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The stored alerts in stored order; an element that cannot be read is
    // left out with a log line.
    QList<PriceAlert> loadAlerts() const;
    // Replaces the stored list; watchers see it at once, the file when awaited.
    QCoro::Task<> saveAlerts(QList<PriceAlert> alerts);

    // Creation time in milliseconds, always above the last id handed out.
    QString newAlertId();

    // Replaces the alert of (code, type); without a price above 0 it only
    // removes it. Throws AppError for a price that is not finite.
    QCoro::Task<> setAlert(QString code, QString type, std::optional<double> price);
    QCoro::Task<> deleteAlertById(QString id);
    QCoro::Task<> deleteAlertsByIds(QSet<QString> ids);

    QList<PriceAlert> alertsForCode(const QString &code) const;
    struct AlertPrices {
        std::optional<double> up;
        std::optional<double> down;
    };
    AlertPrices alertPricesForCode(const QString &code) const;

    static bool isTriggered(const PriceAlert &alert, double currentPrice);

    // Compares the alerts with the watchlist prices, renews the notification
    // times and the bell's count, and emits alertsNotified when an alert is
    // due to be shown and the alert list is not open.
    void checkAlerts(const QList<WatchStock> &watchlist);

    int triggeredAlertCount() const { return m_triggeredAlertCount; }
    bool alertDialogOpen() const { return m_alertDialogOpen; }
    void setAlertDialogOpen(bool open) { m_alertDialogOpen = open; }

signals:
    // The stored alerts or the bell's count changed.
    void changed();
    // An alert fired or fired again after the quiet interval.
    void alertsNotified();

private:
    QCoro::Task<> saveWithout(std::function<bool(const PriceAlert &)> removed);
    void setTriggeredAlertCount(int count);

    StorageService &m_storage;
    Clock m_clock;
    qint64 m_lastId = 0;
    int m_triggeredAlertCount = 0;
    bool m_alertDialogOpen = false;
};
