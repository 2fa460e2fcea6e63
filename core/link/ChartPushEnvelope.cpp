/*
 * Decodes a chart push envelope in a single pass and hands its text Body on to the chart parser.
 * The fields are collected in whatever order they arrive, and the action and Body are judged only
 * once the whole document has been read. The result carries the parsed records in chartPayload and
 * leaves the message's own Body unset. Giving nothing is no error, only a sign that the caller
 * must decode the text the other way.
 */
#include "core/link/ChartPushEnvelope.h"

#include "chart/data/ChartPushParser.h"
#include "core/base/OnDemandJson.h"

#include <cstring>
#include <memory>

using namespace onDemandJson;

namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// A null counts as absent, and any type but a text or null abandons the fast path.
std::optional<std::string_view> optionalString(ondemand::value &value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::string: return take(value.get_string());
    case ondemand::json_type::null: consumeNull(value); return std::nullopt;
    default: throw Undecided{};
    }
}

} // namespace

std::optional<NetSocketMessage> readChartPushEnvelope(const char *data, std::size_t size, std::size_t allocated)
{
    if (allocated < size + chartPushParser::padding)
        return std::nullopt; // the reassembly and inflation buffers have the room; others take the usual path
    try {
        ondemand::parser &parser = threadParser();
        ondemand::document doc = take(parser.iterate(data, size, allocated));
        ondemand::object object = take(doc.get_object());
        NetSocketMessage m;
        std::optional<std::string_view> action;
        std::optional<std::string_view> body;
        // Each known key answers its own number from 0 to 4, and an unknown key answers -1; a new
        // field needs a number not yet used.
        forFields(object, [&](std::string_view key, ondemand::value value) -> int {
            if (key == "DoAction") {
                action = optionalString(value);
                return 0;
            }
            if (key == "Code") {
                if (const auto code = optionalString(value))
                    m.Code = text(*code);
                return 1;
            }
            if (key == "Body") {
                body = optionalString(value);
                return 2;
            }
            if (key == "Success") {
                switch (typeOf(value)) {
                case ondemand::json_type::boolean: m.Success = take(value.get_bool()); break;
                case ondemand::json_type::null: consumeNull(value); break;
                default: throw Undecided{};
                }
                return 3;
            }
            if (key == "ClientRequestID") {
                // A reply: reply matching wants its Body as a JSON value.
                if (typeOf(value) != ondemand::json_type::null)
                    throw Undecided{};
                consumeNull(value);
                return 4;
            }
            // The value of an unknown key is still checked, so that broken JSON inside it is not
            // passed over.
            validate(value);
            return -1;
        });
        // A null DoAction or Body leaves its optional empty and ends here just like a missing key.
        if (!atEnd(doc) || !action || !body)
            return std::nullopt;
        m.DoAction = text(*action);
        if (!chartPushParser::readsBody(m.DoAction))
            return std::nullopt;
        // The Body's unescaped text lives in the parser, which reads it next: copy it out first.
        thread_local std::unique_ptr<char[]> copy;
        // The buffer is kept per thread and only grows: after a Body of 1000 bytes, one of 400
        // reuses it without an allocation.
        thread_local std::size_t copySize = 0;
        const std::size_t need = body->size() + chartPushParser::padding;
        if (copySize < need) {
            copy = std::make_unique<char[]>(need);
            copySize = need;
        }
        std::memcpy(copy.get(), body->data(), body->size());
        // A reused buffer may still hold the tail of a longer Body, so the padding is zeroed each
        // time.
        std::memset(copy.get() + body->size(), 0, chartPushParser::padding);
        // The size passed on is what this Body needs, not the whole buffer, because bytes past the
        // padding may be left from earlier messages.
        std::optional<ChartPushPayload> payload = chartPushParser::parseBody(m.DoAction, copy.get(), body->size(), need);
        if (!payload)
            return std::nullopt;
        m.chartPayload = std::make_shared<const ChartPushPayload>(std::move(*payload));
        return m;
    } catch (const Undecided &) {
        return std::nullopt;
    }
}
