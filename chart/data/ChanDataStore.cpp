/*
 * Sorts named pushes into entries keyed by stock and part, then tells the listeners. Both
 * applyChartPush forms wrap their payload in a small body type and meet in apply, where the push
 * kind decides whether a list is replaced, merged or left alone. A payload is parsed before the
 * entry's lists are touched, so a type error leaves them as they were and skips notify. m_entries
 * holds the data and m_order the same keys in creation order, so the two must change together.
 * Lookups hand out snapshots that share the list objects.
 */
#include "chart/data/ChanDataStore.h"

#include <algorithm>

#include "core/base/JsonField.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/OrderedJson.h"
#include "core/base/StockCode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

// Held by shared pointer so that a removal function can watch it weakly and outlive the store. Ids
// only count up from 1, so an old removal function cannot hit a newer listener.
struct ChanDataStore::Listeners {
    int nextId = 0;
    std::vector<std::pair<int, Listener>> items;
};

namespace {

const QString chanTag = QStringLiteral("[chanData] ");

// A text body that holds JSON becomes the JSON value; anything else stays as it is.
QJsonValue decodeTextBody(const QJsonValue &body)
{
    if (!body.isString())
        return body;
    const QString text = body.toString();
    const QString trimmed = text.trimmed();
    // Text such as "a,b" skips the parser. Text that starts like JSON but fails to parse, such as
    // "[x", is also returned unchanged, and JsonBody::list then sees no array in it.
    if (!trimmed.startsWith(QLatin1Char('[')) && !trimmed.startsWith(QLatin1Char('{')))
        return body;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return body;
    if (document.isArray())
        return document.array();
    return document.object();
}

QString keyOf(const QString &stripped, const QString &part)
{
    // "600000" and "0" give "600000_0"; an empty code gives just "0".
    return stripped.isEmpty() ? part : stripped + QLatin1Char('_') + part;
}

// Parses a list payload; a failure names the entry and the push kind.
template <typename T>
QList<T> parsePayload(const QJsonArray &items, const QString &key, const QString &kind)
{
    try {
        return jsonField::parseList<T>(items);
    } catch (const AppError &e) {
        throw AppError(key + QLatin1Char(' ') + kind + QStringLiteral(": ") + e.text());
    }
}

bool barsAscending(const QList<ChanBar> &bars)
{
    // Equal neighbours and an empty list count as ascending, which is enough for the binary search
    // in mergeBars.
    return std::is_sorted(bars.cbegin(), bars.cend(), [](const ChanBar &a, const ChanBar &b) { return a.I < b.I; });
}

QString itemText(const QJsonValue &item)
{
    return item.isString() ? item.toString() : QString::fromUtf8(json::write(item));
}

} // namespace

ChanDataStore::ChanDataStore() : m_listeners(std::make_shared<Listeners>()) {}

ChanDataStore::~ChanDataStore() = default;

QString ChanDataStore::chartDataKey(const std::optional<QString> &code, const QString &part) const
{
    // Only an absent code falls back to the current stock; a present but empty one is used as it
    // is.
    return keyOf(stripMarketPrefix(code.value_or(m_currentCode)), part);
}

// The reference points into the hash, which may move its values on a later insert or removal, so
// callers finish with it before notify runs or another key is added.
ChanDataEntry &ChanDataStore::entryFor(const QString &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.insert(key, ChanDataEntry{});
        m_order.append(key);
    }
    return it.value();
}

const ChanDataEntry *ChanDataStore::entry(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

namespace {

// A Body as a JSON value: lists are parsed here, a type error throws.
struct JsonBody {
    QJsonValue value;

    template <typename T>
    std::optional<QList<T>> list(const QString &key, const QString &kind) const
    {
        // Absent means the body is no list, and apply then leaves the stored one alone. An empty
        // array is a list, and the replacing kinds do store it.
        if (!value.isArray())
            return std::nullopt;
        return parsePayload<T>(value.toArray(), key, kind);
    }
    QJsonValue weighting() const { return value; }
    // A list of items, or one non-empty text; each item in its text form.
    QStringList signalItems() const
    {
        QStringList items;
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                items.append(itemText(item));
        } else if (value.isString() && !value.toString().isEmpty()) {
            items.append(value.toString());
        }
        return items;
    }
};

// A Body the parser has read already.
struct ParsedBody {
    // Borrowed, so the payload must outlive the apply call.
    const ChartPushPayload &payload;

    template <typename T>
    std::optional<QList<T>> list(const QString &, const QString &) const
    {
        // A payload holding another item type gives absent, so a push name that does not match its
        // payload changes no list. The returned copy shares its data with the payload until one of
        // them is modified.
        if (const auto *items = std::get_if<QList<T>>(&payload.items))
            return *items;
        return std::nullopt;
    }
    QJsonValue weighting() const { return QJsonValue(QJsonValue::Undefined); }
    QStringList signalItems() const
    {
        const auto *items = std::get_if<QStringList>(&payload.items);
        return items ? *items : QStringList();
    }
};

} // namespace

void ChanDataStore::applyChartPush(const QString &name, const QJsonValue &rawBody, const std::optional<QString> &code)
{
    apply(name, code, JsonBody{decodeTextBody(rawBody)});
}

void ChanDataStore::applyChartPush(const QString &name, const ChartPushPayload &payload,
                                   const std::optional<QString> &code)
{
    apply(name, code, ParsedBody{payload});
}

template <typename Body>
void ChanDataStore::apply(const QString &name, const std::optional<QString> &code, const Body &body)
{
    // This name has no level part, so it must be handled before the split. Listeners are called
    // even when the items were empty and nothing was stored.
    if (name == QLatin1StringView("UpdateBuyALL")) {
        applySignals(body.signalItems(), code);
        notify();
        return;
    }
    const QStringList parts = name.split(QLatin1Char('-'));
    // "LastChangedKLine-0" gives the kind and the part "0"; a name without a dash is dropped, with
    // no entry made and no listener called.
    if (parts.size() < 2)
        return;
    const QString &kind = parts.at(0);
    const QString key = chartDataKey(code, parts.at(1));
    // Created before the kind is looked at: an unknown kind still leaves an empty entry.
    ChanDataEntry &entry = entryFor(key);

    if (kind == QLatin1StringView("AllChanBars")) {
        if (auto list = body.template list<ChanBar>(key, kind)) {
            // barsRevision counts merges only and does not move here, so a holder recognises a
            // replacement by the different list object.
            auto bars = std::make_shared<QList<ChanBar>>(std::move(*list));
            entry.bars = bars;
            // Must be worked out anew with each replacement, because mergeBars trusts the flag
            // when it chooses the binary search.
            entry.barsAscending = barsAscending(*bars);
            if (!bars->isEmpty())
                logLine(chanTag + key + QStringLiteral(" AllChanBars: ") + QString::number(bars->size())
                        + QStringLiteral(" bars, 首条 ") + bars->first().B.I.toString());
        }
    } else if (kind == QLatin1StringView("LastChangedKLine")) {
        if (auto list = body.template list<ChanBar>(key, kind))
            mergeBars(entry, key, std::move(*list));
    } else if (kind == QLatin1StringView("FenXingPoints") || kind == QLatin1StringView("FenXingPointsUpdate")) {
        if (auto list = body.template list<ChanPoint>(key, kind)) {
            entry.points = std::make_shared<QList<ChanPoint>>(std::move(*list));
            logLine(chanTag + key + QLatin1Char(' ') + kind + QStringLiteral(": ")
                    + QString::number(entry.points->size()) + QStringLiteral(" fractals"));
        }
    } else if (kind == QLatin1StringView("ZhongShu") || kind == QLatin1StringView("ZhongShuUpdate")) {
        if (auto list = body.template list<PivotZoneGroup>(key, kind)) {
            entry.zones = std::make_shared<QList<PivotZoneGroup>>(std::move(*list));
            logLine(chanTag + key + QLatin1Char(' ') + kind + QStringLiteral(": ")
                    + QString::number(entry.zones->size()) + QStringLiteral(" centers"));
        }
    } else if (kind == QLatin1StringView("LastWGHT")) {
        entry.weighting = body.weighting();
    }
    notify();
}

// Cuts the list at the first bar whose index is not below the first fresh one and appends the
// fresh bars there. With bars 0 to 99 and fresh bars 98, 99 and 100, cut is 98 and the list ends
// up as 0 to 100. A short increment that would cut at 0 is merged by index instead.
void ChanDataStore::mergeBars(ChanDataEntry &entry, const QString &key, QList<ChanBar> fresh)
{
    if (fresh.isEmpty())
        return;
    QList<ChanBar> &bars = *entry.bars; // in place: snapshot holders see the merge
    const qint64 first = fresh.first().I;
    // Stays -1 when every bar lies below the first fresh index, which makes the merge a plain
    // append.
    qsizetype cut = -1;
    if (entry.barsAscending) {
        // Increments land at the end of long histories: no walk through all of it.
        const auto at = std::lower_bound(bars.cbegin(), bars.cend(), first,
                                         [](const ChanBar &bar, qint64 index) { return bar.I < index; });
        if (at != bars.cend())
            cut = at - bars.cbegin();
    } else {
        // In an unordered list the first match decides, so bars behind it lie past the cut even if
        // their own index is smaller.
        for (qsizetype i = 0; i < bars.size(); ++i) {
            if (bars.at(i).I >= first) {
                cut = i;
                break;
            }
        }
    }
    // Count and order are taken now because fresh is moved from below.
    const qsizetype freshCount = fresh.size();
    const bool freshAscending = barsAscending(fresh);
    ++entry.barsRevision;
    // Needs the old bars.size(), so it comes before the list changes. The cases mirror the
    // branches below: an append keeps all old bars, a cut keeps those before it, and the merge by
    // index promises 0 since it may overwrite any bar.
    entry.barsKeptBefore = cut < 0 ? bars.size() : cut > 0 || freshCount >= bars.size() ? cut : 0;
    if (cut < 0) {
        bars.append(std::move(fresh));
        // The bars kept are all below the first fresh index, so two ascending parts join into an
        // ascending list without another scan.
        entry.barsAscending = entry.barsAscending && freshAscending;
    } else if (cut > 0 || freshCount >= bars.size()) {
        // With cut 0 this empties the list, which happens only when fresh brings at least as many
        // bars.
        bars.erase(bars.begin() + cut, bars.end());
        bars.append(std::move(fresh));
        entry.barsAscending = entry.barsAscending && freshAscending;
    } else {
        // Cutting here would lose history. With bars 10 to 14 and fresh bars 9 and 12, bar 12 is
        // replaced in place and 9 goes to the end, giving six bars that are no longer ascending,
        // so the next merge searches linearly.
        logLine(chanTag + key + QStringLiteral(" LastChangedKLine: cutIdx=0 但新数据(") + QString::number(freshCount)
                + QStringLiteral(") < 现有(") + QString::number(bars.size()) + QStringLiteral("), 按索引合并"));
        // Position of the first bar with each index, kept up to date as bars are appended.
        QHash<qint64, qsizetype> positions;
        positions.reserve(bars.size() + freshCount);
        // Runs backwards so that, among bars with the same index, the earliest is inserted last
        // and wins.
        for (qsizetype i = bars.size() - 1; i >= 0; --i)
            positions.insert(bars.at(i).I, i);
        for (ChanBar &bar : fresh) {
            const auto it = positions.constFind(bar.I);
            if (it != positions.constEnd()) {
                bars[it.value()] = std::move(bar);
            } else {
                // The size before the append is the new bar's position; recording it makes a
                // repeated index in fresh overwrite this bar rather than add another.
                positions.insert(bar.I, bars.size());
                bars.append(std::move(bar));
            }
        }
        entry.barsAscending = barsAscending(bars);
    }
    logLine(chanTag + key + QStringLiteral(" LastChangedKLine: +") + QString::number(freshCount)
            + QStringLiteral(" bars (total ") + QString::number(bars.size()) + QLatin1Char(')'));
}

void ChanDataStore::applySignals(const QStringList &items, const std::optional<QString> &code)
{
    // Keeps the earlier signals and creates no entry.
    if (items.isEmpty())
        return;
    const QString key = chartDataKey(code, QStringLiteral("signals"));
    ChanDataEntry &entry = entryFor(key);
    QList<ChanSignal> list;
    for (const QString &item : items) {
        const QStringList fields = item.split(QLatin1Char(','));
        // "a,b,c" yields "b", while "a" and "a," are skipped. If every item is skipped, an empty
        // list still replaces the old signals.
        if (fields.size() >= 2 && !fields.at(1).isEmpty())
            list.append(fields.at(1));
    }
    entry.signalList = list;
    logLine(chanTag + key + QStringLiteral(" 买卖信号: ") + QString::number(list.size()) + QStringLiteral(" 条"));
}

void ChanDataStore::setCurrentStock(const QString &code)
{
    m_currentCode = code;
    logLine(chanTag + QStringLiteral("设置当前查看股票: ") + code + QStringLiteral(" (多股票缓冲区保留所有数据)"));
}

std::optional<ChanDataSnapshot> ChanDataStore::lookupChartData(const std::optional<QString> &code,
                                                                const QString &level) const
{
    const ChanDataEntry *found = entry(chartDataKey(code, level));
    if (!found)
        return std::nullopt;
    return ChanDataSnapshot{found->bars, found->points, found->zones, found->weighting, found->barsRevision,
                            found->barsKeptBefore};
}

QList<ChanSignal> ChanDataStore::signalList(const std::optional<QString> &code) const
{
    const ChanDataEntry *found = entry(chartDataKey(code, QStringLiteral("signals")));
    return found && found->signalList ? *found->signalList : QList<ChanSignal>{};
}

void ChanDataStore::removeChartDataForCode(const QString &code)
{
    const QString stripped = stripMarketPrefix(code);
    if (stripped.isEmpty())
        return;
    // The underscore keeps code "60" from matching "600000_0". Entries keyed by their part alone
    // are not reached here.
    const QString prefix = stripped + QLatin1Char('_');
    const qsizetype removed = m_order.removeIf([&](const QString &key) {
        if (!key.startsWith(prefix))
            return false;
        // Removed inside the predicate so that the hash and the order list lose the same keys.
        m_entries.remove(key);
        return true;
    });
    if (removed > 0)
        notify();
}

void ChanDataStore::clearChartData()
{
    m_entries.clear();
    m_order.clear();
    m_currentCode.clear();
    notify();
}

QString ChanDataStore::checkpointSummary(const QString &code) const
{
    const QString stripped = stripMarketPrefix(code);
    OrderedJsonArray levels;
    for (int level = 0; level <= 3; ++level) {
        const ChanDataEntry *found = entry(keyOf(stripped, QString::number(level)));
        // A level with points or zones but no bars is left out as well, and last() below relies on
        // the list not being empty.
        if (!found || found->bars->isEmpty())
            continue;
        levels.append(OrderedJson()
                          .add(u"order", level)
                          .add(u"lastBarIndex", found->bars->last().I)
                          .add(u"fractalCount", qint64(found->points->size()))
                          .add(u"zhongshuCount", qint64(found->zones->size())));
    }
    if (levels.isEmpty())
        return {};
    return OrderedJson().add(u"levels", levels).toJsonText();
}

std::function<void()> ChanDataStore::addChangeListener(Listener listener)
{
    const int id = ++m_listeners->nextId;
    m_listeners->items.emplace_back(id, std::move(listener));
    return [weak = std::weak_ptr<Listeners>(m_listeners), id] {
        if (const auto listeners = weak.lock())
            std::erase_if(listeners->items, [id](const auto &item) { return item.first == id; });
    };
}

void ChanDataStore::notify()
{
    // A listener may add or remove listeners; call those present at the start
    // that are still registered when their turn comes.
    std::vector<int> ids;
    ids.reserve(m_listeners->items.size());
    for (const auto &item : m_listeners->items)
        ids.push_back(item.first);
    // A second owner keeps the items alive through the loop even if a listener destroys the store.
    const std::shared_ptr<Listeners> listeners = m_listeners;
    for (const int id : ids) {
        // Looked up afresh for each id, since a call may have shifted or reallocated the items.
        const auto it = std::find_if(listeners->items.begin(), listeners->items.end(),
                                     [id](const auto &item) { return item.first == id; });
        if (it == listeners->items.end())
            continue;
        // Called through a copy, because a listener that removes itself would otherwise destroy
        // the function while it runs.
        const Listener call = it->second;
        call();
    }
}
