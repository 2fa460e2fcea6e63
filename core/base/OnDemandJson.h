#pragma once

// Helpers for reading JSON with simdjson's On-Demand API where the result must
// be exactly what reading the same text into QJsonValue gives. Whatever they
// cannot read so throws Undecided, and the caller takes the QJsonValue path.

#include <simdjson.h>

#include <string_view>

namespace onDemandJson {

using namespace simdjson;

// Thrown for a text that these helpers do not read; the caller falls back.
struct Undecided {};

inline void check(error_code error)
{
    if (error != SUCCESS) [[unlikely]]
        throw Undecided{};
}

template <typename T>
inline T take(simdjson_result<T> &&result)
{
    T value;
    check(std::move(result).get(value));
    return value;
}

// The key's bytes; an escaped key is left to the JSON value path, which unescapes it.
inline std::string_view keyOf(ondemand::field &field)
{
    const char *start = field.key().raw();
    const char *end = start;
    while (*end != '"') {
        if (*end == '\\')
            throw Undecided{};
        ++end;
    }
    return {start, size_t(end - start)};
}

inline ondemand::json_type typeOf(ondemand::value &value) { return take(value.type()); }

inline void consumeNull(ondemand::value &value)
{
    if (!take(value.is_null()))
        throw Undecided{};
}

// A zero from a literal with a digit other than 0 before its exponent is an
// underflow, which the JSON value path refuses; a true zero is +0 there,
// whatever its sign.
inline double zeroAsRead(std::string_view token)
{
    for (const char c : token) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            throw Undecided{};
    }
    return 0.0;
}

inline double number(ondemand::value &value)
{
    const std::string_view token = value.raw_json_token();
    const double parsed = take(value.get_double());
    return parsed == 0 ? zeroAsRead(token) : parsed;
}

// Reads an unused value to its end, so that invalid JSON in it is not taken.
inline void validate(ondemand::value value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::array:
        for (auto item : take(value.get_array()))
            validate(take(std::move(item)));
        break;
    case ondemand::json_type::object:
        for (auto item : take(value.get_object())) {
            ondemand::field field = take(std::move(item));
            keyOf(field);
            validate(field.value());
        }
        break;
    case ondemand::json_type::number: number(value); break;
    case ondemand::json_type::string: take(value.get_string()); break;
    case ondemand::json_type::boolean: take(value.get_bool()); break;
    case ondemand::json_type::null: consumeNull(value); break;
    }
}

// Calls read(key, value) for every field; a key given twice is left to the
// JSON value path (its last value wins there).
template <typename Read>
inline void forFields(ondemand::object object, Read read)
{
    unsigned seen = 0;
    for (auto item : object) {
        ondemand::field field = take(std::move(item));
        const std::string_view key = keyOf(field);
        const int id = read(key, field.value());
        if (id >= 0) {
            if (seen & (1u << id))
                throw Undecided{};
            seen |= 1u << id;
        }
    }
}

// Nothing but blanks after the root value.
inline bool atEnd(ondemand::document &doc) { return doc.current_location().error() == OUT_OF_BOUNDS; }

// One parser per thread, kept with its buffers: a parser allocates for the
// largest text it has read.
inline ondemand::parser &threadParser()
{
    thread_local ondemand::parser parser;
    return parser;
}

} // namespace onDemandJson
