/*
 * Serves made-up stock quotes over HTTP on the local machine. Each connection collects its bytes
 * in a buffer, serve cuts complete requests out of it, and respond chooses between a set error, a
 * fixed answer and a fresh quote body. A stock is created when it is first asked for and moves one
 * step with each quote, so prices stand still between requests. The stocks and the random source
 * are shared by the connections, so one client's requests move what another sees.
 */
#include "devserver/QuoteHttpServer.h"

#include "devserver/KnownStocks.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Bounds what may wait in a buffer without the blank line that ends a request's head.
constexpr qsizetype maxHeaderBytes = 64 * 1024;

// Stored prices are rounded like the printed ones, so sums made from the text agree with the
// state.
double cents(double v) { return std::round(v * 100) / 100; }
QString price(double v) { return QString::number(v, 'f', 2); }

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Content-Length is counted on the encoded bytes; on a connection that stays open it tells the
// client where the answer ends.
QByteArray httpResponse(int status, const QByteArray &body, const QByteArray &contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
} // namespace

QuoteHttpServer::QuoteHttpServer(quint32 seed, QObject *parent) : QObject(parent), m_seed(seed), m_random(seed)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Held by the readyRead lambda alone, so it is freed together with the socket's
            // connections.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                // An exception must not pass through Qt's event loop; it costs this one connection
                // instead.
                try {
                    serve(socket, buffer.get());
                } catch (...) {
                    socket->abort();
                }
            });
            // Deleted later because the socket is still sending its own signal.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// Port 0 lets the system choose a free one.
bool QuoteHttpServer::listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }

QString QuoteHttpServer::url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

// Bytes come in any portions: the loop answers each complete head, several in one read if need be,
// and leaves an unfinished one for the next call.
void QuoteHttpServer::serve(QTcpSocket *socket, QByteArray *buffer)
{
    buffer->append(socket->readAll());
    for (qsizetype end; (end = buffer->indexOf("\r\n\r\n")) >= 0;) {
        const QByteArray head = buffer->left(end);
        buffer->remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        // Missing parts read as empty, so a malformed request line gets an error answer instead of
        // an index out of range.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        bool close = false;
        for (const QByteArray &l : lines)
            if (l.trimmed().toLower() == "connection: close")
                close = true;
        const QByteArray answer = respond(requestLine.value(0), requestLine.value(1));
        // A negative delay means no answer at all, though respond has already noted the path and
        // moved the prices.
        if (m_delayMs < 0)
            continue;
        // Tied to the socket, so the timer is dropped if the client leaves before the delay ends.
        QTimer::singleShot(m_delayMs, socket, [socket, answer, close] {
            socket->write(answer);
            // Closes only after the written answer has gone out.
            if (close)
                socket->disconnectFromHost();
        });
    }
    // Checked after the loop, so only the unfinished rest counts, not the requests just served.
    if (buffer->size() > maxHeaderBytes)
        socket->abort();
}

QByteArray QuoteHttpServer::respond(const QByteArray &method, const QByteArray &target)
{
    // Noted before anything can fail, so refused requests are listed too. The set error then goes
    // before the checks of method and path, while the fixed answer applies only to a proper quote
    // request.
    m_paths.append(QString::fromLatin1(target));
    if (m_errorStatus != 0)
        return httpResponse(m_errorStatus, reasonPhrase(m_errorStatus), "text/plain");
    if (method != "GET")
        return httpResponse(405, "", "text/plain");
    if (!target.startsWith("/q="))
        return httpResponse(404, "", "text/plain");
    if (m_fixedAnswer)
        return httpResponse(200, *m_fixedAnswer, "text/html; charset=GBK");
    QStringList codes;
    // "/q=sh600519,sz000001" gives two codes. The split comes before the decoding, so an escaped
    // comma stays inside its code.
    for (const QByteArray &code : target.mid(3).split(','))
        codes.append(QUrl::fromPercentEncoding(code));
    return httpResponse(200, quoteBody(codes), "text/html; charset=GBK");
}

QByteArray QuoteHttpServer::quoteBody(const QStringList &codes)
{
    QString body;
    for (const QString &code : codes) {
        if (Stock *s = stock(code)) {
            // Moves before it is written, so even the first quote may differ from the opening
            // price. Codes of an unknown form add no line.
            tick(*s);
            body += line(code, *s);
        }
    }
    // Must match the charset named in the response, or the Chinese names come out garbled.
    QStringEncoder gbk("GBK");
    return gbk.encode(body);
}

// Returns the stock's lasting state, made at the first request, or null when the code isn't a
// market prefix in lower case and six digits.
QuoteHttpServer::Stock *QuoteHttpServer::stock(const QString &code)
{
    if (auto it = m_stocks.find(code); it != m_stocks.end())
        return &*it;
    static const QRegularExpression form(QStringLiteral("^(sh|sz|bj)(\\d{6})$"));
    const QRegularExpressionMatch m = form.match(code);
    if (!m.hasMatch())
        return nullptr;
    // Starting values depend on the code alone, not on the order of requests.
    QRandomGenerator start(m_seed ^ m.captured(2).toUInt() ^ (m.captured(1).front().unicode() << 24));
    Stock s;
    s.previousClose = cents(3 + start.bounded(200.0));
    s.name = knownStocks::nameOf(code);
    // The table's price replaces the drawn one only after the draw, so the later draws are the
    // same for known and unknown stocks.
    if (const KnownStock *k = knownStocks::find(code))
        s.previousClose = k->previousClose;
    s.open = cents(s.previousClose * (0.99 + start.bounded(0.02)));
    s.price = s.high = s.low = s.open;
    s.volume = 1000 + start.bounded(50000);
    // Volume is in lots of 100 shares and turnover in units of 10000: 2000 lots at 10.00 make 200.
    s.turnover = s.volume * 100 * s.price / 10000;
    s.floatShares = 1e8 + start.bounded(5e9);
    return &*m_stocks.insert(code, s);
}

void QuoteHttpServer::tick(Stock &s)
{
    // One step changes the price by at most 0.4 percent either way, and the clamp keeps it within
    // a tenth of the previous close: 9.00 to 11.00 around 10.00.
    const double moved = s.price * (1 + (m_random.bounded(0.008) - 0.004));
    s.price = cents(std::clamp(moved, s.previousClose * 0.9, s.previousClose * 1.1));
    s.high = std::max(s.high, s.price);
    s.low = std::min(s.low, s.price);
    const double lots = 10 + m_random.bounded(500);
    s.volume += lots;
    s.turnover += lots * 100 * s.price / 10000;
}

// Readers find the fields by position, so the list has a fixed 50 entries; those not set here, 29
// and 40, stay empty but keep their separators.
QString QuoteHttpServer::line(const QString &code, const Stock &s) const
{
    const QString market = code.left(2);
    QStringList f(50);
    f[0] = market == QLatin1String("sh") ? QStringLiteral("1") : market == QLatin1String("sz") ? QStringLiteral("51") : QStringLiteral("62");
    f[1] = s.name;
    f[2] = code.mid(2);
    f[3] = price(s.price);
    f[4] = price(s.previousClose);
    f[5] = price(s.open);
    f[6] = QString::number(qint64(s.volume));
    f[7] = QString::number(qint64(s.volume * 0.52));
    // The rest is subtracted, not multiplied, so both parts add up to f[6]: 1001 splits into 520
    // and 481.
    f[8] = QString::number(qint64(s.volume) - qint64(s.volume * 0.52));
    for (int level = 0; level < 5; ++level) {
        // Five price levels with their sizes, below the price from field 9 and above it from 19.
        // At 10.00 the nearest are 9.99 in f[9] and 10.01 in f[19], the farthest 9.95 in f[17] and
        // 10.05 in f[27].
        f[9 + 2 * level] = price(s.price - 0.01 * (level + 1));
        f[10 + 2 * level] = QString::number(50 + 37 * level);
        f[19 + 2 * level] = price(s.price + 0.01 * (level + 1));
        f[20 + 2 * level] = QString::number(40 + 29 * level);
    }
    f[30] = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const double change = s.price - s.previousClose;
    f[31] = price(change);
    f[32] = price(change / s.previousClose * 100);
    f[33] = price(s.high);
    f[34] = price(s.low);
    // Turnover is multiplied back here to the full amount, while f[37] keeps the units of 10000.
    f[35] = price(s.price) + QLatin1Char('/') + f[6] + QLatin1Char('/') + QString::number(qint64(s.turnover * 10000));
    f[36] = f[6];
    f[37] = QString::number(qint64(s.turnover));
    // Shares traded as a percentage of the floating ones: 50000 lots on 100 million shares give
    // 5.00.
    f[38] = price(s.volume * 100 / s.floatShares * 100);
    f[39] = price(12 + std::fmod(s.previousClose, 30));
    f[41] = f[33];
    f[42] = f[34];
    f[43] = price((s.high - s.low) / s.previousClose * 100);
    f[44] = price(s.floatShares * s.price / 1e8);
    f[45] = price(s.floatShares * 1.2 * s.price / 1e8);
    f[46] = price(1 + std::fmod(s.previousClose, 5));
    f[47] = price(cents(s.previousClose * 1.1));
    // The same tenth above and below the previous close that tick clamps to, so the limits shown
    // fit the prices.
    f[48] = price(cents(s.previousClose * 0.9));
    f[49] = QStringLiteral("1.02");
    return QStringLiteral("v_") + code + QStringLiteral("=\"") + f.join(QLatin1Char('~')) + QStringLiteral("\";\n");
}
