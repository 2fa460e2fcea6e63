#pragma once

#include "core/quotes/WatchStock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class AppContext;
class QuoteService;
class StorageService;

// The user's watchlist, one per process: rows in display order, codes in the
// server form. Every change replaces the list, emits changed() and, except
// where noted, saves it under "stock_list".
class WatchlistNotifier : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("stock_list");

    using Clock = std::function<qint64()>; // milliseconds since the epoch

    // Starts from what "stock_list" holds.
    explicit WatchlistNotifier(AppContext &context);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    const QList<WatchStock> &rows() const { return m_rows; }
    QStringList codes() const;
    // Whether a row holds the code, compared in server form and lower case.
    bool containsCode(const QString &code) const;

    void moveUp(const QString &code);
    void moveDown(const QString &code);
    void removeStock(const QString &code);
    // Appends a new code (stamped now); a known code keeps its place and
    // addedAt and takes the stock's name and quote fields.
    void addOrUpdate(const WatchStock &stock);
    // Saves only when a quote brought a different name.
    void mergeQuotes(const QList<WatchStock> &quotes);
    // Never fails: errors are logged and the rows stay.
    QCoro::Task<> refreshQuotes();
    void saveWatchlist();
    void loadWatchlist();
    // Rebuilds the rows in the server's order of codes, keeping the local
    // rows that are still subscribed; unreadable or empty input changes nothing.
    void syncFromServer(const QStringList &serverCodes, const QHash<QString, QString> &names);

signals:
    void changed();

private:
    void setRows(QList<WatchStock> rows);
    int indexOf(const QString &code) const;

    StorageService &m_storage;
    QuoteService &m_quotes;
    Clock m_clock;
    QList<WatchStock> m_rows;
};
