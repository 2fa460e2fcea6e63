#pragma once

#include "chart/data/ChartPushPayload.h"

#include <QStringView>
#include <cstddef>
#include <optional>

// Reads the Body text of a chart push straight into the model with simdjson's
// On-Demand API, without a JSON value in between. It decides only what it can
// read exactly as ChanDataStore::applyChartPush reads the same text as a JSON
// value: a JSON list of the push kind's records with keys of the right types.
// Anything else (another shape, a wrong type, invalid JSON, escaped keys,
// repeated keys, numbers that the JSON value path refuses) gives no payload,
// and the caller applies the Body as a JSON value instead, which gives that
// push its usual result, error and log line.
namespace chartPushParser {

// Bytes after the text's end that must be readable (simdjson's padding).
inline constexpr std::size_t padding = 64;

// Whether the push name is one whose Body this parser reads (the list kinds
// and "UpdateBuyALL").
bool readsBody(QStringView name);

// `allocated` is the readable size from `text` on, at least size + padding;
// with less the text is copied first.
std::optional<ChartPushPayload> parseBody(QStringView name, const char *text, std::size_t size, std::size_t allocated);

} // namespace chartPushParser
