#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpServer>
#include <optional>

class QTcpSocket;

// Stand-in for the outside quote service: answers GET "/q=code,code,…" with
// one GBK line per known stock, v_code="f0~f1~…";, prices drifting a little
// with every request. Codes with a market prefix and six digits are known;
// a few have real names, the others get a synthetic one. HTTP/1.1 with
// keep-alive, on 127.0.0.1.
class QuoteHttpServer : public QObject {
    Q_OBJECT
public:
    explicit QuoteHttpServer(quint32 seed = 1, QObject *parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    QString url() const; // "http://127.0.0.1:PORT"

    // Knobs for tests.
    void setFixedAnswer(std::optional<QByteArray> body) { m_fixedAnswer = std::move(body); }
    void setErrorStatus(int status) { m_errorStatus = status; } // 0: answer normally
    void setResponseDelay(int ms) { m_delayMs = ms; }            // -1: never answer
    // The request targets as received, still percent-encoded.
    QStringList requestPaths() const { return m_paths; }

    // The answer for these codes, GBK-encoded.
    QByteArray quoteBody(const QStringList &codes);

private:
    struct Stock {
        QString name;
        double previousClose = 0;
        double open = 0;
        double price = 0;
        double high = 0;
        double low = 0;
        double volume = 0;   // lots of 100 shares
        double turnover = 0; // 10000 yuan
        double floatShares = 0;
    };

    void serve(QTcpSocket *socket, QByteArray *buffer);
    QByteArray respond(const QByteArray &method, const QByteArray &target);
    Stock *stock(const QString &code);
    void tick(Stock &s);
    QString line(const QString &code, const Stock &s) const;

    QTcpServer m_server;
    quint32 m_seed;
    QRandomGenerator m_random;
    QHash<QString, Stock> m_stocks;
    std::optional<QByteArray> m_fixedAnswer;
    int m_errorStatus = 0;
    int m_delayMs = 0;
    QStringList m_paths;
};
