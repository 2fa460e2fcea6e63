/*
 * Holds the watchlist rows in memory, loads them from storage on construction and announces
 * replacements through changed(). Edits work on a copy of the list and pass it to setRows, which
 * swaps it in and emits; saveWatchlist then writes the new state. Quote refreshes run from codes()
 * through the quote service into mergeQuotes, which writes to storage only when a name changed.
 * syncFromServer reconciles the rows with the codes the server reports.
 */
#include "screens/home/WatchlistNotifier.h"

#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/quotes/QuoteService.h"
#include "core/base/StockCode.h"
#include "core/storage/StorageService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

WatchlistNotifier::WatchlistNotifier(AppContext &context)
    : m_storage(context.get<StorageService>()),
      m_quotes(context.get<QuoteService>()),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // The signal emitted during this load reaches nobody, since no one can connect before the
    // constructor returns; users read the rows directly at first.
    loadWatchlist();
}

QStringList WatchlistNotifier::codes() const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (const WatchStock &row : m_rows)
        out.append(row.code);
    return out;
}

// Looser than indexOf: the argument goes through toServerCode and both sides are compared in lower
// case, while indexOf needs the exact stored spelling.
bool WatchlistNotifier::containsCode(const QString &code) const
{
    const QString wanted = toServerCode(code).toLower();
    for (const WatchStock &row : m_rows) {
        if (row.code.toLower() == wanted)
            return true;
    }
    return false;
}

int WatchlistNotifier::indexOf(const QString &code) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].code == code)
            return i;
    }
    return -1;
}

// Replaces the list and emits even if the content is equal. It does not save, so a caller whose
// change must persist calls saveWatchlist afterwards, once m_rows holds the new list.
void WatchlistNotifier::setRows(QList<WatchStock> rows)
{
    m_rows = std::move(rows);
    emit changed();
}

void WatchlistNotifier::moveUp(const QString &code)
{
    const int index = indexOf(code);
    // Covers both an unknown code (-1) and the first row (0). For rows A, B, C, moving C up turns
    // index 2 into 1 and gives A, C, B.
    if (index <= 0)
        return;
    QList<WatchStock> rows = m_rows;
    rows.move(index, index - 1);
    setRows(std::move(rows));
    saveWatchlist();
}

void WatchlistNotifier::moveDown(const QString &code)
{
    const int index = indexOf(code);
    if (index < 0 || index >= m_rows.size() - 1)
        return;
    QList<WatchStock> rows = m_rows;
    rows.move(index, index + 1);
    setRows(std::move(rows));
    saveWatchlist();
}

void WatchlistNotifier::removeStock(const QString &code)
{
    QList<WatchStock> rows = m_rows;
    // Drops every row with this exact code. An unknown code leaves the rows as they were but still
    // emits and saves.
    rows.removeIf([&](const WatchStock &row) { return row.code == code; });
    setRows(std::move(rows));
    saveWatchlist();
}

// Leaves out the name and addedAt, so a quote cannot overwrite them by accident; callers set the
// name themselves when they want it changed.
static WatchStock::Changes quoteFields(const WatchStock &quote)
{
    return {.price = quote.price,
            .change = quote.change,
            .changePct = quote.changePct,
            .volume = quote.volume,
            .turnover = quote.turnover,
            .open = quote.open,
            .high = quote.high,
            .low = quote.low,
            .turnoverRate = quote.turnoverRate};
}

void WatchlistNotifier::addOrUpdate(const WatchStock &stock)
{
    QList<WatchStock> rows = m_rows;
    const int index = indexOf(stock.code);
    if (index < 0) {
        // The time of adding is stamped only on a new row; an update leaves the existing row's
        // value and position alone.
        rows.append(stock.copyWith({.addedAt = m_clock()}));
    } else {
        WatchStock::Changes changes = quoteFields(stock);
        changes.name = stock.name;
        rows[index] = rows[index].copyWith(changes);
        // An absent volume or turnover of the given stock replaces the row's too.
        rows[index].volume = stock.volume;
        rows[index].turnover = stock.turnover;
    }
    setRows(std::move(rows));
    saveWatchlist();
}

void WatchlistNotifier::mergeQuotes(const QList<WatchStock> &quotes)
{
    QHash<QString, WatchStock> byCode;
    // If a code occurs twice among the quotes, the later one replaces the earlier.
    for (const WatchStock &quote : quotes)
        byCode.insert(quote.code, quote);

    bool nameChanged = false;
    QList<WatchStock> rows = m_rows;
    for (WatchStock &row : rows) {
        const auto found = byCode.constFind(row.code);
        if (found == byCode.constEnd())
            continue;
        WatchStock::Changes changes = quoteFields(*found);
        // A quote without a name leaves the row's name as it is.
        if (!found->name.isEmpty()) {
            nameChanged = nameChanged || found->name != row.name;
            changes.name = found->name;
        }
        row = row.copyWith(changes);
        row.volume = found->volume;
        row.turnover = found->turnover;
    }
    setRows(std::move(rows));
    // Price-only refreshes skip the write, so the repeated quote cycle does not rewrite storage
    // each time.
    if (nameChanged)
        saveWatchlist();
}

QCoro::Task<> WatchlistNotifier::refreshQuotes()
{
    if (m_rows.isEmpty())
        co_return;
    try {
        const QHash<QString, WatchStock> answer = co_await m_quotes.fetchQuotes(codes());
        if (answer.isEmpty())
            co_return;
        // The list may have changed during the await. mergeQuotes walks the current rows, so a
        // stock removed meanwhile is not brought back by its late quote.
        mergeQuotes(answer.values());
    } catch (const std::exception &e) {
        // A failed request ends here: the rows keep their previous quotes and the caller sees no
        // exception.
        logLine(QStringLiteral("[watchlist] refreshQuotes error: ") + errorText(e));
    }
}

// The array is built from m_rows before the write is spawned, so later edits do not alter it.
// Callers do not wait for the write.
void WatchlistNotifier::saveWatchlist()
{
    OrderedJsonArray out;
    for (const WatchStock &row : m_rows)
        out.append(row.toJson());
    // The storage service logs its own failures.
    spawn(m_storage.set(storageKey, out), [](const QString &) {});
}

void WatchlistNotifier::loadWatchlist()
{
    const std::optional<QJsonArray> stored = m_storage.get<QJsonArray>(storageKey);
    if (!stored)
        return;
    QList<WatchStock> rows;
    for (const QJsonValue &item : *stored) {
        // A damaged element would become a row without a code, sent to the quote service and opened as a chart.
        const WatchStock row = item.isObject() ? WatchStock::fromJson(item.toObject()) : WatchStock();
        if (row.code.trimmed().isEmpty()) {
            logLine(QStringLiteral("[watchlist] stored stock skipped: ") +
                    (item.isObject() ? QStringLiteral("no code") : QStringLiteral("not an object")));
            continue;
        }
        rows.append(row);
    }
    setRows(std::move(rows));
}

// Kept rows stay in local order with their quotes, rows the server lacks are dropped, and new
// codes follow in server order. Local A, B, C against server C, D, A, C gives A, C, D.
void WatchlistNotifier::syncFromServer(const QStringList &serverCodes, const QHash<QString, QString> &names)
{
    QStringList server;
    QSet<QString> seen;
    for (const QString &part : serverCodes) {
        const QString code = toServerCode(part.trimmed());
        // The server may list one stock twice; the first place wins.
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        server.append(code);
    }
    // An answer with no usable code leaves the local list untouched instead of clearing it.
    if (server.isEmpty())
        return;

    QList<WatchStock> rows;
    QSet<QString> kept;
    for (const WatchStock &row : m_rows) {
        if (seen.contains(row.code) && !kept.contains(row.code)) {
            rows.append(row);
            kept.insert(row.code);
        }
    }
    for (const QString &code : server) {
        if (kept.contains(code))
            continue;
        // The names are looked up by lower-case code, so the hash must be keyed that way; an
        // unknown code gets an empty name, which a later quote can fill.
        rows.append(WatchStock{.code = code, .name = names.value(code.toLower())});
    }
    logLine(QStringLiteral("[watchlist] syncFromServer: 服务端 %1 只 → 本地 %2 只").arg(server.size()).arg(rows.size()));
    setRows(std::move(rows));
    saveWatchlist();
}
