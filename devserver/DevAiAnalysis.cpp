/*
 * Answers a request for a stock analysis in two stages: an immediate reply, chosen by a setting,
 * and a delayed push with the result. The result is computed from the daily chart series when the
 * delay ends, so it reflects the candles of that moment. The newest bottom and top points give
 * support and resistance, and the buy, sell and stop prices are derived from these two.
 */
#include "devserver/DevAiAnalysis.h"

#include "core/base/OrderedJson.h"
#include "devserver/ChartSeriesBook.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"
#include "devserver/KnownStocks.h"

#include <QDate>
#include <QPointer>
#include <QTimer>

namespace {

QString price(double value) { return QString::number(value, 'f', 2); }

double pointPrice(const ChanPoint &p) { return p.isTop() ? p.K2.B.H : p.K2.B.L; }

// The newest point of one kind.
const ChanPoint *latest(const QList<ChanPoint> &points, bool top)
{
    // Searches backwards because the newest point is last. The pointer leads into the series' own
    // list and must be used before the series advances.
    for (qsizetype i = points.size() - 1; i >= 0; --i)
        if (points[i].isTop() == top)
            return &points[i];
    return nullptr;
}

} // namespace

QString DevAiAnalysis::resultBody(ChartSeriesBook &charts, const QString &code)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Codes starting with "bj" get a body with an error and no price levels, and no series is made
    // for them.
    if (code.startsWith(QLatin1String("bj")))
        return OrderedJson().add(u"code", code).add(u"error", unsupportedText).add(u"analysisDate", today).toJsonText();

    const ChartSeries &daily = charts.series(code, 3);
    const QList<ChanPoint> &points = daily.points();
    const double close = daily.bars().isEmpty() ? 0 : daily.bars().last().B.C;
    const ChanPoint *bottom = latest(points, false);
    const ChanPoint *top = latest(points, true);
    // Without a bottom point the support is 5% under the close. The newest top may be lower than
    // the newest bottom, so the resistance is kept at least 2% above the support: bottom 10 and
    // top 9.8 give 10.2.
    const double support = bottom ? pointPrice(*bottom) : close * 0.95;
    const double resistance = top ? std::max(pointPrice(*top), support * 1.02) : close * 1.05;
    // Buy a little above the support, sell a little under the resistance.
    const double buy = support + (resistance - support) * 0.1;
    const double sell = resistance - (resistance - support) * 0.1;
    // With support 10 and resistance 12 the buy price is 10.2, the sell price 11.8 and the stop
    // 9.7.
    const double stop = support * 0.97;

    const QString summary =
        knownStocks::nameOf(code) + QStringLiteral("日线最新收盘 ") + price(close) + QStringLiteral(" 元，")
        + QStringLiteral("共识别 %1 个分型。\r\n\r\n").arg(points.size()) + QStringLiteral("下方支撑看 ") + price(support)
        + QStringLiteral(" 元一带，上方压力在 ") + price(resistance) + QStringLiteral(" 元附近。\r\n")
        + QStringLiteral("跌破 ") + price(stop) + QStringLiteral(" 元宜止损。");

    // The entries differ in the case of their keys and give the type as a number or as a name, so
    // whoever reads this array has to accept both forms.
    OrderedJsonArray levels;
    levels.append(OrderedJson()
                      .add(u"price", support)
                      .add(u"type", 0)
                      .add(u"label", QStringLiteral("近期底分型支撑"))
                      .add(u"detail", QStringLiteral("最近一个底分型的低点")));
    levels.append(OrderedJson()
                      .add(u"Price", resistance)
                      .add(u"Type", QStringLiteral("Resistance"))
                      .add(u"Label", QString())
                      .add(u"Detail", QStringLiteral("最近一个顶分型的高点")));
    levels.append(OrderedJson()
                      .add(u"price", buy)
                      .add(u"Type", QStringLiteral("BuyPoint"))
                      .add(u"label", QStringLiteral("回踩买点"))
                      .add(u"Detail", QStringLiteral("支撑上方一成")));
    levels.append(OrderedJson()
                      .add(u"Price", sell)
                      .add(u"type", 3)
                      .add(u"Label", QStringLiteral("反弹卖点"))
                      .add(u"detail", QStringLiteral("压力下方一成")));
    // This entry has no label key at all, whereas the resistance entry carries an empty one.
    levels.append(OrderedJson().add(u"price", stop).add(u"Type", 4).add(u"detail", QStringLiteral("支撑下方 3%")));

    return OrderedJson()
        .add(u"code", code)
        .add(u"summary", summary)
        .add(u"analysisDate", today)
        .add(u"priceLevels", levels)
        .toJsonText();
}

void DevAiAnalysis::pushLater(DevConnection &connection, const QString &code, DevServer &server) const
{
    // Either object may be gone when the timer fires, so both are held by guarded pointers that
    // turn null. The code is captured by value because the caller's string may not live that long.
    QPointer<DevConnection> target(&connection);
    QPointer<DevServer> owner(&server);
    // With the connection as context the timer's call is dropped once the connection is destroyed;
    // the test inside also covers one that still exists but has closed.
    QTimer::singleShot(m_delayMs, &connection, [target, owner, code] {
        if (!target || !owner || !target->isOpen())
            return;
        NetSocketMessage push;
        push.DoAction = QStringLiteral("AIAnalysisResult");
        push.Code = code;
        // The body is a JSON string whose text is itself JSON, not a nested object.
        push.Body = QJsonValue(resultBody(owner->sessions().charts(), code));
        target->push(push);
    });
}

void DevAiAnalysis::install(DevServer &server)
{
    // The handler captures this object as well as the server, so it must live as long as requests
    // can arrive.
    server.setHandler(QStringLiteral("RequestAIAnalysis"), [this, &server](DevConnection &connection, const NetSocketMessage &request) {
        const DevSessions::Session *session = server.sessions().session(&connection);
        // A session may exist before login; its phone is empty until then.
        if (!session || session->phone.isEmpty()) {
            connection.reply(request, false, QStringLiteral("请先登录"));
            return;
        }
        // Only a refusal ends here. With no reply chosen the result can still be pushed, so a
        // client may receive it without any answer to its request.
        switch (m_reply) {
        case Reply::none:
            break;
        case Reply::refusal:
            connection.reply(request, false, refusalText);
            return;
        case Reply::success:
            connection.reply(request, true, QStringLiteral("分析已开始"));
            break;
        }
        if (m_pushResult)
            pushLater(connection, request.Code.value_or(QString()), server);
    });
}
