#include "core/quotes/QuoteService.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/link/ReplyTimeouts.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <memory>
#include <optional>

namespace {
struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

// "-", empty, not a number or beyond the end of the list: 0. Non-finite
// values count as not a number: they could not be stored with the watchlist.
double field(const QStringList &fields, int index)
{
    if (index >= fields.size())
        return 0;
    bool ok = false;
    const double v = fields[index].toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// A field in its unit: one that overflows when scaled reads as 0 too, so that
// the row can still be saved.
double scaled(double value, double factor)
{
    const double v = value * factor;
    return std::isfinite(v) ? v : 0;
}

// Qt's own codec, when this build of Qt has one.
std::optional<QString> qtGbk(const QByteArray &bytes)
{
    QStringDecoder gbk("GBK");
    if (!gbk.isValid())
        return std::nullopt;
    return gbk.decode(bytes);
}

QString httpFailureText(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return reply->errorString();
    QString text = QStringLiteral("HTTP %1").arg(status.toInt());
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text;
}
} // namespace

QuoteService::QuoteService() = default;

QUrl QuoteService::quoteUrl(const QString &base, const QStringList &codes)
{
    QStringList encoded;
    encoded.reserve(codes.size());
    for (const QString &code : codes)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(code.toLower())));
    return QUrl(base + QStringLiteral("/q=") + encoded.join(QLatin1Char(',')));
}

QCoro::Task<QHash<QString, WatchStock>> QuoteService::fetchQuotes(QStringList codes)
{
    QHash<QString, WatchStock> quotes;
    if (codes.isEmpty())
        co_return quotes;
    try {
        const QByteArray body = co_await get(quoteUrl(Settings::current().quoteUrl, codes));
        if (body.isEmpty())
            co_return quotes;
        const QString text = co_await decode(body);
        if (text.isEmpty())
            co_return quotes;
        quotes = parseQuotes(text);
        logLine(QStringLiteral("[Quote] 腾讯API: 请求 %1 只, 返回 %2 只").arg(codes.size()).arg(quotes.size()));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[Quote] 拉取行情失败: ") + errorText(e));
    }
    co_return quotes;
}

QCoro::Task<QByteArray> QuoteService::get(QUrl url)
{
    const Timings &t = Timings::current();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network.get(QNetworkRequest(url)));
    const ReplyTimeouts *timeouts = ReplyTimeouts::watch(reply.get(), t.quoteConnectTimeout, t.quoteReceiveTimeout);
    co_await reply.get();
    if (!timeouts->expiredText().isEmpty())
        throw AppError(timeouts->expiredText());
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(httpFailureText(reply.get()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        throw AppError(httpFailureText(reply.get()));
    co_return reply->readAll();
}

QCoro::Task<QString> QuoteService::charsetConverterDecode(QByteArray bytes)
{
    PlatformChannels &platform = PlatformChannels::instance();
    if (!platform.has(channels::charsetConverter)) {
        if (std::optional<QString> text = qtGbk(bytes))
            co_return *text;
    }
    // Throws the registry's "no implementation" error when there is no plug-in.
    QVariantMap args;
    args.insert(QStringLiteral("bytes"), bytes);
    args.insert(QStringLiteral("charset"), QStringLiteral("gbk"));
    const QVariant result = co_await platform.invoke(channels::charsetConverter, QStringLiteral("decode"), args);
    if (!result.isValid() || result.isNull())
        throw AppError(QStringLiteral("no result"));
    co_return result.toString();
}

QCoro::Task<QString> QuoteService::decode(QByteArray bytes)
{
    try {
        const QString text = co_await m_gbk(bytes);
        if (!looksGarbled(text))
            co_return text;
        logLine(QStringLiteral("[Quote] charset_converter 解码后检测到乱码, 尝试回退"));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[Quote] charset_converter 不可用: ") + errorText(e)
                + QStringLiteral(", 尝试 systemEncoding 回退"));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strict = utf8.decode(bytes);
    if (!utf8.hasError() && !looksGarbled(strict))
        co_return strict;
    co_return QString::fromUtf8(bytes);
}

QHash<QString, WatchStock> QuoteService::parseQuotes(const QString &text)
{
    static const QRegularExpression line(QStringLiteral("v_(\\w+)=\"([^\"]*)\""));
    QHash<QString, WatchStock> quotes;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString code = m.captured(1).toLower();
        const QStringList f = m.captured(2).split(QLatin1Char('~'));
        if (f.size() < 7)
            continue;
        QString name = f[1];
        if (looksGarbled(name)) {
            logLine(QStringLiteral("[Quote] ") + code + QStringLiteral(" 名称乱码, 已跳过更新"));
            name.clear();
        }
        WatchStock s;
        s.code = code;
        s.name = name;
        s.price = field(f, 3);
        s.open = field(f, 5);
        s.volume = scaled(field(f, 6), 100);
        s.change = field(f, 31);
        s.changePct = field(f, 32);
        s.high = field(f, 33);
        s.low = field(f, 34);
        s.turnover = scaled(field(f, 37), 10000);
        s.turnoverRate = field(f, 38);
        quotes.insert(code, s);
    }
    return quotes;
}

bool QuoteService::looksGarbled(QStringView text)
{
    if (text.isEmpty())
        return false;
    if (text.contains(QChar::ReplacementCharacter))
        return true;
    // Code points 128..255 are never surrogate halves, so counting units counts code points.
    qsizetype latin = 0;
    for (QChar c : text)
        if (c.unicode() >= 128 && c.unicode() <= 255)
            ++latin;
    return latin > 0 && latin >= 0.3 * text.size();
}
