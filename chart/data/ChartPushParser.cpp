/*
 * Turns the Body text of a chart push into a ChartPushPayload in one forward pass, with no JSON
 * tree built. The push name selects a record reader through kindOf, and parseBody runs that reader
 * over each item of the top-level list; zones hold points, points hold bars, and bars hold a raw
 * candle, so the readers call each other in that order. Anything a reader cannot settle throws
 * Undecided, which parseBody turns into an empty result. The parser and the padded copy are kept
 * per thread and reused from one call to the next.
 */
#include "chart/data/ChartPushParser.h"

#include "core/base/OnDemandJson.h"

#include <cstring>
#include <memory>
#include <string_view>

// Callers size their buffers from the header's constant, which is written without including
// simdjson. Should the library ever need more than 64 bytes, the build stops here instead of the
// parser reading past a buffer.
static_assert(chartPushParser::padding >= simdjson::SIMDJSON_PADDING);

namespace chartPushParser {

namespace {

using namespace simdjson;
using namespace onDemandJson;

enum class Kind { bars, points, zones, signalTexts, none };

Kind kindOf(QStringView name)
{
    if (name == u"UpdateBuyALL")
        return Kind::signalTexts;
    // Apart from "UpdateBuyALL", the kind is the part before the first dash: "ZhongShu-5" gives
    // zones, while "ZhongShu" alone gives none because the dash is required.
    const qsizetype dash = name.indexOf(u'-');
    if (dash < 0)
        return Kind::none;
    const QStringView kind = name.first(dash);
    if (kind == u"AllChanBars" || kind == u"LastChangedKLine")
        return Kind::bars;
    if (kind == u"FenXingPoints" || kind == u"FenXingPointsUpdate")
        return Kind::points;
    if (kind == u"ZhongShu" || kind == u"ZhongShuUpdate")
        return Kind::zones;
    return Kind::none;
}


// A key typed double: a number, or the default for null.
OptionalDouble optionalDouble(ondemand::value &value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::number: return number(value);
    case ondemand::json_type::null: consumeNull(value); return std::nullopt;
    default: throw Undecided{};
    }
}

// Null and 0 become the same here; fields that must keep them apart, such as D, A and V of a
// candle, use optionalDouble directly.
double doubleOr0(ondemand::value &value) { return optionalDouble(value).value_or(0); }

qint64 integerOr0(ondemand::value &value)
{
    switch (typeOf(value)) {
    // get_int64 does not round: a number written as 3.5 is an error, not 3.
    case ondemand::json_type::number: return take(value.get_int64());
    case ondemand::json_type::null: consumeNull(value); return 0;
    default: throw Undecided{};
    }
}

std::optional<bool> optionalBool(ondemand::value &value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::boolean: return take(value.get_bool());
    case ondemand::json_type::null: consumeNull(value); return std::nullopt;
    default: throw Undecided{};
    }
}

std::optional<std::string_view> optionalUtf8(ondemand::value &value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::string: return take(value.get_string());
    case ondemand::json_type::null: consumeNull(value); return std::nullopt;
    default: throw Undecided{};
    }
}

// The QString gets its own copy of the characters. That matters because simdjson's string views
// point into parser memory that the next document on this thread overwrites.
QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::optional<QString> optionalText(ondemand::value &value)
{
    if (const auto utf8 = optionalUtf8(value))
        return text(*utf8);
    return std::nullopt;
}

// An object, or nothing for null.
std::optional<ondemand::object> optionalObject(ondemand::value &value)
{
    switch (typeOf(value)) {
    case ondemand::json_type::object: return take(value.get_object());
    case ondemand::json_type::null: consumeNull(value); return std::nullopt;
    default: throw Undecided{};
    }
}

KLineBar readKLineBar(ondemand::object object)
{
    KLineBar bar;
    forFields(object, [&](std::string_view key, ondemand::value value) -> int {
        // The length test keeps an empty key away from key[0] and tells "V" from "Vl". A single
        // letter that is not listed leaves the switch and ends at validate below, like any other
        // unknown key.
        if (key.size() == 1) {
            switch (key[0]) {
            case 'I':
                // Null is read as an empty text, which leaves timeKey at 0, meaning no time.
                bar.setTimeUtf8(optionalUtf8(value).value_or(std::string_view()));
                return 0;
            case 'O': bar.O = doubleOr0(value); return 1;
            case 'H': bar.H = doubleOr0(value); return 2;
            case 'L': bar.L = doubleOr0(value); return 3;
            case 'C': bar.C = doubleOr0(value); return 4;
            case 'D': bar.D = optionalDouble(value); return 5;
            case 'A': bar.A = optionalDouble(value); return 6;
            case 'V': bar.V = optionalDouble(value); return 7;
            default: break;
            }
        } else if (key == "Vl") {
            bar.Vl = doubleOr0(value);
            return 8;
        }
        // On-Demand parsing skips a value nobody reads without checking it fully, so unknown keys
        // are still validated. Known keys return a number of their own and unknown ones -1; a new
        // field needs a number not yet used in its reader.
        validate(value);
        return -1;
    });
    return bar;
}

ChanBar readChanBar(ondemand::object object)
{
    ChanBar bar;
    forFields(object, [&](std::string_view key, ondemand::value value) -> int {
        if (key.size() == 1) {
            switch (key[0]) {
            case 'H': bar.H = doubleOr0(value); return 0;
            case 'L': bar.L = doubleOr0(value); return 1;
            case 'B':
                // With null, B stays a default candle: zero prices and no time.
                if (auto raw = optionalObject(value))
                    bar.B = readKLineBar(*raw);
                return 2;
            case 'I': bar.I = integerOr0(value); return 3;
            // Reading the value is what checks it: a string here throws Undecided and the whole
            // Body is declined, even though the flag itself is dropped.
            case 'C': optionalBool(value); return 4; // checked, not kept
            default: break;
            }
        }
        validate(value);
        return -1;
    });
    return bar;
}

std::optional<ChanBar> optionalChanBar(ondemand::value &value)
{
    if (auto object = optionalObject(value))
        return readChanBar(*object);
    return std::nullopt;
}

ChanPoint readChanPoint(ondemand::object object)
{
    ChanPoint point;
    forFields(object, [&](std::string_view key, ondemand::value value) -> int {
        if (key == "C1") {
            point.C1 = integerOr0(value);
            return 0;
        }
        if (key == "K2") {
            if (auto bar = optionalChanBar(value))
                point.K2 = std::move(*bar);
            return 1;
        }
        if (key == "K1" || key == "K3") { // checked, not kept
            optionalChanBar(value);
            return key[1] == '1' ? 2 : 3;
        }
        if (key == "Q") {
            point.Q = optionalBool(value).value_or(false);
            return 4;
        }
        if (key == "S") {
            point.S = optionalText(value).value_or(QString());
            return 5;
        }
        if (key == "F") {
            point.F = optionalText(value).value_or(QString());
            return 6;
        }
        if (key == "H") {
            point.H = optionalBool(value).value_or(false);
            return 7;
        }
        if (key == "S3") {
            point.S3 = optionalText(value);
            return 8;
        }
        if (key == "C" || key == "F1" || key == "M") { // checked, not kept
            optionalUtf8(value);
            return key == "C" ? 9 : key == "F1" ? 10 : 11;
        }
        validate(value);
        return -1;
    });
    return point;
}

std::optional<ChanPoint> optionalChanPoint(ondemand::value &value)
{
    if (auto object = optionalObject(value))
        return readChanPoint(*object);
    return std::nullopt;
}

// Every item an object read by `read`.
template <typename T, typename Read>
QList<T> readObjects(ondemand::array array, Read read, bool countFirst)
{
    QList<T> out;
    // Long lists are counted first: the list is then allocated once, at its size.
    if (countFirst)
        out.reserve(qsizetype(take(array.count_elements())));
    for (auto item : array) {
        ondemand::value value = take(std::move(item));
        // Unlike the object fields above, a list item may not be null: get_object fails on
        // anything but an object.
        out.append(read(take(value.get_object())));
    }
    return out;
}

PivotZoneGroup readPivotZone(ondemand::object object)
{
    PivotZoneGroup group;
    forFields(object, [&](std::string_view key, ondemand::value value) -> int {
        if (key == "zsLst") {
            switch (typeOf(value)) {
            // These inner lists are not counted first and simply grow as points are appended; only
            // the top-level lists are reserved.
            case ondemand::json_type::array: group.zsLst = readObjects<ChanPoint>(take(value.get_array()), readChanPoint, false); break;
            case ondemand::json_type::null: consumeNull(value); break;
            default: throw Undecided{};
            }
            return 0;
        }
        if (key == "BD") {
            group.BD = optionalChanPoint(value);
            return 1;
        }
        if (key == "CE") {
            group.CE = optionalChanPoint(value);
            return 2;
        }
        validate(value);
        return -1;
    });
    return group;
}

QStringList readTexts(ondemand::array array)
{
    QStringList out;
    for (auto item : array) {
        ondemand::value value = take(std::move(item));
        // Other items have a JSON text form of their own: the JSON value path writes it.
        if (typeOf(value) != ondemand::json_type::string)
            throw Undecided{};
        out.append(text(take(value.get_string())));
    }
    return out;
}

// Texts without padding are copied here first.
struct PaddedCopy {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

} // namespace

bool readsBody(QStringView name) { return kindOf(name) != Kind::none; }

std::optional<ChartPushPayload> parseBody(QStringView name, const char *data, std::size_t size, std::size_t allocated)
{
    const Kind kind = kindOf(name);
    // Only a list as it stands; other texts (a leading blank, an object, a
    // plain word) take the JSON value path.
    if (kind == Kind::none || size == 0 || data[0] != '[')
        return std::nullopt;
    if (allocated < size + SIMDJSON_PADDING) {
        // It has to outlive this block, because data points into it while the document is read
        // further down. It only ever grows: a 100-byte text without padding needs 164 bytes if the
        // padding is 64, and a shorter text later reuses them.
        thread_local PaddedCopy copy;
        if (copy.size < size + SIMDJSON_PADDING) {
            copy.size = size + SIMDJSON_PADDING;
            copy.bytes = std::make_unique<char[]>(copy.size);
        }
        std::memcpy(copy.bytes.get(), data, size);
        // Clears what a longer earlier text may have left behind the end of this one.
        std::memset(copy.bytes.get() + size, 0, SIMDJSON_PADDING);
        data = copy.bytes.get();
        allocated = size + SIMDJSON_PADDING;
    }
    try {
        ondemand::document doc = take(threadParser().iterate(data, size, allocated));
        ondemand::array array = take(doc.get_array());
        ChartPushPayload payload;
        switch (kind) {
        case Kind::bars: payload.items = readObjects<ChanBar>(array, readChanBar, true); break;
        case Kind::points: payload.items = readObjects<ChanPoint>(array, readChanPoint, true); break;
        case Kind::zones: payload.items = readObjects<PivotZoneGroup>(array, readPivotZone, true); break;
        case Kind::signalTexts: payload.items = readTexts(array); break;
        case Kind::none: return std::nullopt;
        }
        // Reading the list to its closing bracket says nothing about what follows, so a text such
        // as "[] []" has to be declined here.
        if (!atEnd(doc))
            return std::nullopt; // text after the list
        return payload;
    } catch (const Undecided &) {
        // The result is all or nothing: if the tenth record is undecided, the nine already read
        // are dropped with the payload. Other exceptions, such as a failed allocation, pass on to
        // the caller.
        return std::nullopt;
    }
}

} // namespace chartPushParser
