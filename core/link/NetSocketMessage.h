#pragma once

#include "chart/data/ChartPushPayload.h"
#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

// The message envelope of both server channels, in both directions.
struct NetSocketMessage {
    QString DoAction;
    std::optional<QString> Code;
    std::optional<QJsonValue> Body; // a present Body may itself be JSON null
    // An object body whose keys must keep their order on the wire; written in
    // place of Body when present (outgoing only).
    std::optional<OrderedJson> OrderedBody;
    std::optional<qint64> ClientRequestID;
    std::optional<bool> Success; // read from replies, never written
    // A chart push whose Body text was read straight into the model on the
    // way in: the records are here and Body is absent (incoming only).
    std::shared_ptr<const ChartPushPayload> chartPayload;
    // A small Body that is no text, as the server wrote it (incoming only): its
    // key order and numbers, which Body has lost, for replyErrorText.
    QByteArray BodySource;

    // "NetSocketMessage(DoAction=…, Code=…, Success=…, ClientRequestID=…)", absent values as "null".
    QString toString() const;
};

// The object written for an outgoing envelope: DoAction, Code when present,
// Body (OrderedBody when set, null when absent), ClientRequestID when present.
// Success is never written.
OrderedJson envelopeToMap(const NetSocketMessage &message);

// Builds an envelope from a received object; JSON null counts as absent for
// every key. Throws AppError when a key holds a value of the wrong type.
NetSocketMessage envelopeFromMap(const QJsonObject &object);
// The same, keeping the Body's source text from the envelope's text where replyErrorText needs it.
NetSocketMessage envelopeFromText(const QJsonObject &object, QByteArrayView text);

// The bytes of one outgoing binary message: the JSON text as UTF-8, raw
// DEFLATE at level 6 once it reaches 256 bytes.
QByteArray encodeOutgoing(const NetSocketMessage &message);

// A reply's body in usable form: a text that (trimmed) begins with "[" or "{"
// and parses as JSON gives the parsed value; anything else comes back unchanged.
QJsonValue decodeBody(const QJsonValue &body);

// The text a failed reply carries for the user: a text Body as it stands, the
// empty text without Body, else the Body's generic text form ("{key: value, …}"),
// in the server's key order and with its numbers as written when BodySource has them.
QString replyErrorText(const NetSocketMessage &reply);

// The failure of a refused reply: its own text, else the operation's.
AppError replyRefusal(const NetSocketMessage &reply, const QString &fallback);
