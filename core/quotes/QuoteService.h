#pragma once

#include "core/quotes/WatchStock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Live prices from the outside quote service: one HTTP GET of
// "<quoteUrl>/q=code,code,…", answered as GBK text with one line per stock.
// One instance per process (AppContext), sharing one network client.
class QuoteService {
public:
    // Turns GBK bytes into text; throws when it cannot.
    using GbkDecoder = std::function<QCoro::Task<QString>(QByteArray)>;

    QuoteService();

    // Lower-case code → record. Never fails: errors are logged and answer
    // what was parsed so far (often nothing).
    QCoro::Task<QHash<QString, WatchStock>> fetchQuotes(QStringList codes);

    // GBK first (plug-in), then strict UTF-8, then UTF-8 with replacement.
    QCoro::Task<QString> decode(QByteArray bytes);
    void setGbkDecoder(GbkDecoder decoder) { m_gbk = std::move(decoder); }

    // The charset-converter plug-in; Qt's own GBK codec when no plug-in is registered.
    static QCoro::Task<QString> charsetConverterDecode(QByteArray bytes);

    // Every v_code="f0~f1~…" line of an answer; later lines replace earlier ones.
    static QHash<QString, WatchStock> parseQuotes(const QString &text);
    static bool looksGarbled(QStringView text);
    // "<base>/q=" + the lower-cased, percent-encoded codes joined by ",".
    static QUrl quoteUrl(const QString &base, const QStringList &codes);

private:
    QCoro::Task<QByteArray> get(QUrl url);

    QNetworkAccessManager m_network;
    GbkDecoder m_gbk = &QuoteService::charsetConverterDecode;
};
