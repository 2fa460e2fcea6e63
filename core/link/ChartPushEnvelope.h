#pragma once

#include "core/link/NetSocketMessage.h"

#include <cstddef>
#include <optional>

// Reads an incoming envelope with simdjson's On-Demand API when it is a chart
// push with a text Body that chartPushParser reads: DoAction, Code, Success,
// ClientRequestID and Body in one pass, and the Body's records straight into
// the envelope's chartPayload. Every other envelope, and any text that this
// reader does not take exactly as the JSON value path would (a reply's id,
// invalid JSON, repeated or escaped keys, a Body of another shape, a wrong
// type anywhere), gives nothing: the caller then decodes it as before.
// `allocated` is the readable size from `text` on; with less than size + 64
// the text is copied first.
std::optional<NetSocketMessage> readChartPushEnvelope(const char *text, std::size_t size, std::size_t allocated);
