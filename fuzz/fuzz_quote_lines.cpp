// The outside quote service's answer: one input is the body of one HTTP
// answer (GBK bytes), decoded through the charset plug-in as the program does
// and parsed into quotes. Every quote must be one the watchlist can store
// and read back unchanged.
#include "core/quotes/QuoteService.h"
#include "core/storage/PlatformChannels.h"
#include "fuzz/FuzzSupport.h"
#include "host/CharsetConverterPlugin.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <cmath>

using fuzzSupport::require;

namespace {

bool allFinite(const WatchStock &s)
{
    for (double v : {s.price, s.change, s.changePct, s.volume.value_or(0), s.turnover.value_or(0), s.open, s.high,
                     s.low, s.turnoverRate})
        if (!std::isfinite(v))
            return false;
    return true;
}

QuoteService *service;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSupport::startApplication();
    PlatformChannels::instance().registerChannel(channels::charsetConverter, CharsetConverterPlugin::handler());
    service = new QuoteService;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QCoro::waitFor(service->decode(body));
    const QHash<QString, WatchStock> quotes = QuoteService::parseQuotes(text);
    for (const WatchStock &quote : quotes) {
        require(quote.code == quote.code.toLower(), "quote codes are lower case");
        require(!QuoteService::looksGarbled(quote.name), "a garbled name is dropped");
        require(allFinite(quote), "every quote field is a finite number");
        const QByteArray stored = quote.toJson().toJson();
        const QJsonDocument back = QJsonDocument::fromJson(stored);
        require(back.isObject(), "a stored quote is a JSON object");
        require(WatchStock::fromJson(back.object()) == quote, "a stored quote reads back unchanged");
    }
    return 0;
}
