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
// the check of them against the watchlist prices.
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

    struct AlertCheck {
        int triggeredCount = 0;     // alerts their stock's price triggers now
        bool newlyNotified = false; // one fired, or fired again after the quiet interval
        bool operator==(const AlertCheck &) const = default;
    };
    // Compares the alerts with the watchlist prices and renews their
    // notification times (written without waiting). The bell's count and
    // the dialog belong to the home page.
    AlertCheck checkAlerts(const QList<WatchStock> &watchlist);

signals:
    // The stored alerts changed.
    void changed();

private:
    QCoro::Task<> saveWithout(std::function<bool(const PriceAlert &)> removed);

    StorageService &m_storage;
    Clock m_clock;
    qint64 m_lastId = 0;
};
