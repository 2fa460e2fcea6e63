// The chart-push reader for every action: one input is a sequence of pushes
// (name, code and the Body's JSON text as the envelope carries it), applied
// to one store per parser. Bar lists are checked against a plain model of
// the merge; with more than one parser every store must end the same.
#include "chart/data/ChanDataStore.h"
#include "core/base/OrderedJson.h"
#include "core/link/ChartPushEnvelope.h"
#include "core/link/NetSocketMessage.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <array>
#include <functional>
#include <memory>

using fuzzSupport::require;

namespace {

// One way from the bytes of an envelope to the store. A parser that cannot
// read the envelope or its Body leaves the store as it is.
struct ChartPushParser {
    const char *name;
    std::function<void(ChanDataStore &, const QByteArray &envelopeJson)> apply;
};

// Today's path: Qt's JSON reader, the envelope reader and the store's own
// reading of the Body, as the channel dispatch runs them.
void applyWithQtJson(ChanDataStore &store, const QByteArray &envelopeJson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(envelopeJson, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    try {
        const NetSocketMessage envelope = envelopeFromMap(doc.object());
        store.applyChartPush(envelope.DoAction, envelope.Body.value_or(QJsonValue()), envelope.Code);
    } catch (const std::exception &) {
        // A push of the wrong types is logged by the dispatch and changes no list.
    }
}

// The link's fast path: simdjson reads the envelope and its records in one
// pass; what it does not take goes the Qt way, as in the packet codec.
void applyWithSimdjson(ChanDataStore &store, const QByteArray &envelopeJson)
{
    const std::optional<NetSocketMessage> envelope =
        readChartPushEnvelope(envelopeJson.constData(), size_t(envelopeJson.size()), size_t(envelopeJson.size()));
    if (!envelope) {
        applyWithQtJson(store, envelopeJson);
        return;
    }
    try {
        if (envelope->chartPayload)
            store.applyChartPush(envelope->DoAction, *envelope->chartPayload, envelope->Code);
        else
            store.applyChartPush(envelope->DoAction, envelope->Body.value_or(QJsonValue()), envelope->Code);
    } catch (const std::exception &) {
    }
}

const std::array parsers = {
    ChartPushParser{"qt-json", applyWithQtJson},
    ChartPushParser{"simdjson", applyWithSimdjson},
};

const std::array kinds = {"AllChanBars", "LastChangedKLine", "FenXingPoints", "FenXingPointsUpdate",
                          "ZhongShu",    "ZhongShuUpdate",   "LastWGHT",      "UpdateBuyALL"};
const std::array levels = {"0", "1", "2", "3", "", "signals"};
const std::array codes = {"sh600000", "600000", "sz600000", "sz000001", "", "bj430047"};

// The bar merge as plainly as it can be said: the first bar whose index is at
// or past the first new one is the cut; no cut appends, a cut past the start
// (or a batch at least as long) replaces from there, else bars are matched by index.
QList<ChanBar> mergedPlainly(QList<ChanBar> bars, const QList<ChanBar> &fresh)
{
    if (fresh.isEmpty())
        return bars;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < bars.size(); ++i)
        if (bars.at(i).I >= fresh.first().I) {
            cut = i;
            break;
        }
    if (cut < 0)
        return bars + fresh;
    if (cut > 0 || fresh.size() >= bars.size())
        return bars.first(cut) + fresh;
    for (const ChanBar &bar : fresh) {
        qsizetype same = -1;
        for (qsizetype i = 0; i < bars.size(); ++i)
            if (bars.at(i).I == bar.I) {
                same = i;
                break;
            }
        if (same >= 0)
            bars[same] = bar;
        else
            bars.append(bar);
    }
    return bars;
}

// The bars a push would bring, read as plainly: none when it is not a bar
// push of readable bars.
std::optional<QList<ChanBar>> plainBars(const QByteArray &envelopeJson)
{
    const QJsonDocument doc = QJsonDocument::fromJson(envelopeJson);
    if (!doc.isObject())
        return std::nullopt;
    try {
        const NetSocketMessage envelope = envelopeFromMap(doc.object());
        const QJsonValue body = decodeBody(envelope.Body.value_or(QJsonValue()));
        if (!body.isArray())
            return std::nullopt;
        QList<ChanBar> bars;
        for (const QJsonValue &item : body.toArray()) {
            if (!item.isObject())
                return std::nullopt;
            bars.append(ChanBar::fromJson(item.toObject()));
        }
        return bars;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool sameBars(const QList<ChanBar> &a, const QList<ChanBar> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ChanBar &x = a.at(i), &y = b.at(i);
        if (x.I != y.I || x.B.I != y.B.I || x.B.timeKey != y.B.timeKey)
            return false;
        // NaN cannot come from JSON; equal numbers compare equal.
        if (x.B.C != y.B.C || x.B.Vl != y.B.Vl || x.H != y.H || x.L != y.L)
            return false;
    }
    return true;
}

void requireSameStores(const ChanDataStore &a, const ChanDataStore &b)
{
    require(a.entryKeys() == b.entryKeys(), "every parser leaves the same entries");
    for (const QString &key : a.entryKeys()) {
        const ChanDataEntry *x = a.entry(key), *y = b.entry(key);
        require(sameBars(*x->bars, *y->bars), "every parser leaves the same bars");
        require(x->points->size() == y->points->size(), "every parser leaves the same points");
        require(x->zones->size() == y->zones->size(), "every parser leaves the same zones");
        require(x->weighting == y->weighting, "every parser leaves the same weighting");
        require(x->signalList.has_value() == y->signalList.has_value()
                    && (!x->signalList || *x->signalList == *y->signalList),
                "every parser leaves the same signals");
    }
}

QByteArray envelopeText(FuzzInput &in)
{
    const uint8_t shape = in.u8();
    QString name = QString::fromLatin1(kinds[shape % kinds.size()]);
    if (name != QLatin1String("UpdateBuyALL") || (shape & 0x80))
        name += QLatin1Char('-') + QString::fromLatin1(levels[(shape >> 3) % levels.size()]);
    const uint8_t codeChoice = in.u8();
    const QByteArrayView body = in.frame();

    OrderedJson envelope;
    envelope.add(u"DoAction", name);
    if (codeChoice % (codes.size() + 1) < codes.size())
        envelope.add(u"Code", codes[codeChoice % (codes.size() + 1)]);
    if (codeChoice & 0x80)
        envelope.add(u"Body", QString::fromUtf8(body)); // a text that holds the JSON, as the server mostly sends
    else
        envelope.addRaw(u"Body", body.isEmpty() ? QByteArray("null") : body.toByteArray());
    return envelope.toJson();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    std::array<std::unique_ptr<ChanDataStore>, parsers.size()> stores;
    for (auto &store : stores)
        store = std::make_unique<ChanDataStore>();

    while (!in.atEnd()) {
        const uint8_t op = in.u8();
        if (op < 200) {
            const QByteArray envelope = envelopeText(in);
            const QJsonDocument doc = QJsonDocument::fromJson(envelope);
            const QString name = doc.object().value(u"DoAction").toString();
            const QJsonValue code = doc.object().value(u"Code");
            const QString key = stores[0]->chartDataKey(
                code.isString() ? std::optional<QString>(code.toString()) : std::nullopt, name.section(u'-', 1, 1));
            const QList<ChanBar> before = stores[0]->entry(key) ? *stores[0]->entry(key)->bars : QList<ChanBar>();
            for (size_t i = 0; i < parsers.size(); ++i)
                parsers[i].apply(*stores[i], envelope);
            if (const ChanDataEntry *entry = stores[0]->entry(key)) {
                const bool barPush = name.startsWith(u"AllChanBars-") || name.startsWith(u"LastChangedKLine-");
                if (barPush && entry->bars->size() + before.size() > 0) {
                    if (const std::optional<QList<ChanBar>> fresh = plainBars(envelope)) {
                        const QList<ChanBar> expected =
                            name.startsWith(u"AllChanBars-") ? *fresh : mergedPlainly(before, *fresh);
                        require(sameBars(*entry->bars, expected), "the bar list follows the plain merge");
                    }
                }
            }
        } else {
            // The store's other operations between pushes.
            const QString code = QString::fromLatin1(codes[op % codes.size()]);
            for (auto &store : stores) {
                switch (op % 4) {
                case 0: store->setCurrentStock(code); break;
                case 1: store->removeChartDataForCode(code); break;
                case 2: {
                    const QString summary = store->checkpointSummary(code);
                    require(summary.isEmpty() || QJsonDocument::fromJson(summary.toUtf8()).isObject(),
                            "the checkpoint summary is a JSON object or empty");
                    break;
                }
                default:
                    for (const char *level : levels)
                        (void)store->lookupChartData(code, QString::fromLatin1(level));
                    (void)store->signalList(code);
                }
            }
        }
        for (size_t i = 1; i < parsers.size(); ++i)
            requireSameStores(*stores[0], *stores[i]);
    }
    return 0;
}
