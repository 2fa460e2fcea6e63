/*
 * Turns generated candle series into the named push messages a chart client takes. The first
 * request for a stock builds its four levels and keeps them; after that full pushes read the
 * stored state, while a live push first moves each level one step. Both kinds of push therefore
 * draw on the same series, and a full push sent after live steps shows the moved state. The chart
 * data travels as JSON text in the message body.
 */
#include "devserver/ChartSeriesBook.h"

#include "devserver/ChartPushWriter.h"
#include "devserver/KnownStocks.h"

#include <QCryptographicHash>

namespace {
QString text(const QByteArray &json) { return QString::fromUtf8(json); }

// Stable across runs, unlike qHash.
quint32 codeSeed(const QString &code)
{
    // The first four digest bytes form the number, lowest byte first: 01 02 03 04 gives
    // 0x04030201.
    const QByteArray digest = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Md5);
    return quint32(quint8(digest[0])) | quint32(quint8(digest[1])) << 8 | quint32(quint8(digest[2])) << 16
           | quint32(quint8(digest[3])) << 24;
}
} // namespace

ChartSeriesBook::Levels &ChartSeriesBook::levels(const QString &code)
{
    // operator[] inserts an empty pointer for a new code, which the next test fills. The levels
    // live on the heap, so references handed out stay valid when the hash grows.
    auto &slot = m_stocks[code];
    if (!slot) {
        slot = std::make_shared<Levels>();
        const quint32 seed = m_seed ^ codeSeed(code);
        // Falls from 3 up to, but not including, 203; a known stock replaces it with its previous
        // close.
        double price = 3 + QRandomGenerator(seed).bounded(200.0);
        if (const KnownStock *known = knownStocks::find(code))
            price = known->previousClose;
        const QDateTime now = QDateTime::currentDateTime();
        // All levels share one closing price and one end time, so their newest candles agree; only
        // the seed differs, for example seed + 15838 for level 2.
        for (int level = 0; level < ChartSeries::levelCount; ++level)
            slot->push_back(std::make_unique<ChartSeries>(level, seed + 7919 * quint32(level), price, now));
        if (code == markedStock)
            slot->back()->markCurrentPoint();
    }
    return *slot;
}

ChartSeries &ChartSeriesBook::series(const QString &code, int level)
{
    // A level outside the range takes the nearest one: -1 reads level 0 and 7 reads level 3.
    return *levels(code).at(size_t(std::clamp(level, 0, ChartSeries::levelCount - 1)));
}

NetSocketMessage ChartSeriesBook::push(const QString &name, const QString &code, const QJsonValue &body)
{
    NetSocketMessage message;
    message.DoAction = name;
    message.Code = code;
    message.Body = body;
    return message;
}

QList<NetSocketMessage> ChartSeriesBook::structurePushes(const QString &code, const ChartSeries &series,
                                                         bool update) const
{
    const QString level = QString::number(series.level());
    const QString suffix = update ? QStringLiteral("Update-") : QStringLiteral("-");
    return {push(QStringLiteral("FenXingPoints") + suffix + level, code, text(chartPushWriter::points(series.points()))),
            push(QStringLiteral("ZhongShu") + suffix + level, code, text(chartPushWriter::zones(series.zones())))};
}

QByteArray ChartSeriesBook::signalList(const QString &code)
{
    // Buy and sell signals at the last turns of the 5-minute strokes.
    static const QString ordinals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    const QList<ChanPoint> &points = series(code, 1).points();
    OrderedJsonArray out;
    // Takes the last six points, or all when there are fewer. With 10 points i runs from 4 to 9
    // while n runs from 0 to 5, so the ordinals go through one to three twice.
    for (qsizetype i = std::max<qsizetype>(0, points.size() - 6), n = 0; i < points.size(); ++i, ++n) {
        const ChanPoint &p = points[i];
        const double price = p.isTop() ? p.K2.B.H : p.K2.B.L;
        const QString signal = QStringLiteral("5分钟") + ordinals[n % 3] + (p.isTop() ? QStringLiteral("卖") : QStringLiteral("买"))
                               + QLatin1Char(' ') + QString::number(price, 'f', 2);
        out.append(QJsonValue(p.K2.B.I + QLatin1Char(',') + signal));
    }
    return out.toJson();
}

QList<NetSocketMessage> ChartSeriesBook::fullPushes(const QString &code)
{
    QList<NetSocketMessage> out;
    for (const auto &series : levels(code)) {
        const QString level = QString::number(series->level());
        out.append(push(QStringLiteral("AllChanBars-") + level, code, text(chartPushWriter::bars(series->bars()))));
        out += structurePushes(code, *series, false);
        out.append(push(QStringLiteral("LastWGHT-") + level, code, series->weighting()));
    }
    out.append(push(QStringLiteral("UpdateBuyALL"), code, text(signalList(code))));
    return out;
}

QList<NetSocketMessage> ChartSeriesBook::livePushes(const QString &code)
{
    QList<NetSocketMessage> out;
    for (const auto &series : levels(code)) {
        // Must be read before advance(), which may change the points. A step from 12 to 13 points
        // sends the structure pushes as well.
        const qsizetype pointsBefore = series->points().size();
        const QList<ChanBar> changed = series->advance();
        out.append(push(QStringLiteral("LastChangedKLine-") + QString::number(series->level()), code,
                        text(chartPushWriter::bars(changed))));
        if (series->points().size() != pointsBefore)
            out += structurePushes(code, *series, true);
    }
    return out;
}
