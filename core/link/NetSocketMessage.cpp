/*
 * Converts the channel's messages between their struct, their JSON map and the bytes to be sent,
 * and derives readable text from replies. Outgoing messages become an ordered map and then bytes,
 * which are deflated from a certain size on. Incoming ones are checked field by field, and a small
 * structured Body also keeps its source text. The error text later prefers that source, because a
 * parsed value no longer has the order of its keys or the spelling of its numbers.
 */
#include "core/link/NetSocketMessage.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/link/Compression.h"
#include "core/link/JsonSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>

namespace {

// Heartbeats and most requests stay below this and cost no compression work.
constexpr qsizetype kCompressFromBytes = 256;

QString orNull(const std::optional<QString> &text) { return text ? *text : QStringLiteral("null"); }

// Dart-like printing of a JSON value: texts bare, maps as "{key: value}".
QString genericText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::fromUtf8(json::number(value.toDouble()));
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &item : value.toArray())
            parts.append(genericText(item));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject object = value.toObject();
        // A QJsonObject is walked in the sorted order of its keys, not in the order the server
        // wrote them.
        for (auto it = object.begin(); it != object.end(); ++it)
            parts.append(it.key() + QStringLiteral(": ") + genericText(it.value()));
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("null");
}

[[noreturn]] void wrongType(const char *key, const char *expected)
{
    throw AppError(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// An absent key and a null both give nothing, while any other value that is not a text throws.
std::optional<QString> readText(const QJsonObject &object, const char *key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        wrongType(key, "a string");
    return v.toString();
}

} // namespace

// The Body is left out of this text; only the envelope's other fields are printed.
QString NetSocketMessage::toString() const
{
    const QString success = Success ? (*Success ? QStringLiteral("true") : QStringLiteral("false"))
                                    : QStringLiteral("null");
    const QString id = ClientRequestID ? QString::number(*ClientRequestID) : QStringLiteral("null");
    return QStringLiteral("NetSocketMessage(DoAction=") + DoAction + QStringLiteral(", Code=") + orNull(Code)
           + QStringLiteral(", Success=") + success + QStringLiteral(", ClientRequestID=") + id + u')';
}

// Success is not written, since it is read from replies only. An absent Code or ClientRequestID
// leaves its key out, whereas a missing Body is written as an explicit null.
OrderedJson envelopeToMap(const NetSocketMessage &message)
{
    OrderedJson map;
    map.add(u"DoAction", message.DoAction);
    if (message.Code)
        map.add(u"Code", *message.Code);
    // The ordered body wins when both are set, and Body is then ignored.
    if (message.OrderedBody)
        map.add(u"Body", *message.OrderedBody);
    else if (message.Body)
        map.addValue(u"Body", *message.Body);
    else
        map.addNull(u"Body");
    if (message.ClientRequestID)
        map.add(u"ClientRequestID", *message.ClientRequestID);
    return map;
}

NetSocketMessage envelopeFromMap(const QJsonObject &object)
{
    NetSocketMessage m;
    m.DoAction = readText(object, "DoAction").value_or(QString());
    m.Code = readText(object, "Code");

    const QJsonValue body = object.value(QLatin1String("Body"));
    if (!body.isNull() && !body.isUndefined())
        m.Body = body;

    const QJsonValue id = object.value(QLatin1String("ClientRequestID"));
    if (!id.isNull() && !id.isUndefined()) {
        // JSON has one number type, so an id such as 7.5 must be refused here before it is read as
        // an integer.
        if (!jsonField::isInteger(id))
            wrongType("ClientRequestID", "an integer");
        m.ClientRequestID = id.toInteger();
    }

    const QJsonValue success = object.value(QLatin1String("Success"));
    if (!success.isNull() && !success.isUndefined()) {
        if (!success.isBool())
            wrongType("Success", "a boolean");
        m.Success = success.toBool();
    }
    return m;
}

NetSocketMessage envelopeFromText(const QJsonObject &object, QByteArrayView text)
{
    NetSocketMessage m = envelopeFromMap(object);
    // Failed replies are small; big pushes are not scanned twice.
    constexpr qsizetype kSourceKeptUpTo = 64 * 1024;
    // A text Body needs no source, because its parsed form already is the text. An empty
    // BodySource means that none was kept, and replyErrorText then prints the parsed value.
    if (m.Body && !m.Body->isString() && text.size() <= kSourceKeptUpTo)
        m.BodySource = jsonSource::member(text, u"Body").value_or(QByteArray());
    return m;
}

QByteArray encodeOutgoing(const NetSocketMessage &message)
{
    QByteArray bytes = envelopeToMap(message).toJson();
    // A message of 255 bytes goes out as plain JSON, one of 256 is deflated.
    if (bytes.size() < kCompressFromBytes)
        return bytes;
    return compression::deflate(bytes, compression::Format::Raw, 6);
}

// Only text that looks like an object or a list is parsed: "42" stays a text, and so does "{oops",
// which comes back untrimmed. The caller must therefore still check the type of the result.
QJsonValue decodeBody(const QJsonValue &body)
{
    if (!body.isString())
        return body;
    const QString trimmed = body.toString().trimmed();
    if (!trimmed.startsWith(u'{') && !trimmed.startsWith(u'['))
        return body;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return body;
    if (doc.isObject())
        return doc.object();
    return doc.array();
}

QString replyErrorText(const NetSocketMessage &reply)
{
    if (!reply.Body)
        return QString();
    // For a Body of {"b":1.50,"a":2} the source gives {b: 1.50, a: 2}, while the parsed value
    // would put a first and could not tell 1.50 from 1.5.
    if (!reply.Body->isString() && !reply.BodySource.isEmpty()) {
        if (std::optional<QString> text = jsonSource::genericText(reply.BodySource))
            return *text;
    }
    return genericText(*reply.Body);
}

AppError replyRefusal(const NetSocketMessage &reply, const QString &fallback)
{
    // A reply whose Body was null or absent has no Body set, so its text is empty and the fallback
    // is used.
    const QString text = replyErrorText(reply);
    return AppError(text.isEmpty() ? fallback : text);
}
