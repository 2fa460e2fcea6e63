#include "core/base/OrderedJson.h"

#include "core/base/AppError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace json {

namespace {
void appendEscape(QByteArray &out, char16_t unit)
{
    static const char hex[] = "0123456789abcdef";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(hex[(unit >> shift) & 0xf]);
}
} // namespace

QByteArray quote(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20)
                    appendEscape(out, c);
                else
                    out.append(char(c));
            }
        } else if (c < 0x800) {
            out.append(char(0xc0 | (c >> 6))).append(char(0x80 | (c & 0x3f)));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            out.append(char(0xf0 | (u >> 18))).append(char(0x80 | ((u >> 12) & 0x3f)));
            out.append(char(0x80 | ((u >> 6) & 0x3f))).append(char(0x80 | (u & 0x3f)));
        } else if (QChar::isSurrogate(c)) {
            // UTF-8 cannot hold a lone surrogate; the escape keeps it, and Qt's parser reads it back.
            appendEscape(out, c);
        } else {
            out.append(char(0xe0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3f))).append(char(0x80 | (c & 0x3f)));
        }
    }
    out.append('"');
    return out;
}

QByteArray number(double value)
{
    if (!std::isfinite(value))
        throw AppError(QStringLiteral("JSON cannot hold a number that is not finite"));
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return QByteArray::number(static_cast<qint64>(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray write(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return "null";
    case QJsonValue::Bool: return value.toBool() ? "true" : "false";
    case QJsonValue::Double: return number(value.toDouble());
    case QJsonValue::String: return quote(value.toString());
    case QJsonValue::Array: {
        QByteArray out = "[";
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i)
                out.append(',');
            out.append(write(array.at(i)));
        }
        return out.append(']');
    }
    case QJsonValue::Object: {
        QByteArray out = "{";
        const QJsonObject object = value.toObject();
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            out.append(quote(it.key())).append(':').append(write(it.value()));
        }
        return out.append('}');
    }
    }
    return "null";
}

} // namespace json

void OrderedJson::key(QStringView k)
{
    if (m_count++)
        m_body.append(',');
    m_body.append(json::quote(k)).append(':');
}

OrderedJson &OrderedJson::add(QStringView k, const QString &value)
{
    const QByteArray v = json::quote(value);
    key(k);
    m_body.append(v);
    return *this;
}

OrderedJson &OrderedJson::add(QStringView k, qint64 value)
{
    key(k);
    m_body.append(QByteArray::number(value));
    return *this;
}

OrderedJson &OrderedJson::add(QStringView k, double value)
{
    const QByteArray v = json::number(value); // may throw before the key is written
    key(k);
    m_body.append(v);
    return *this;
}

OrderedJson &OrderedJson::add(QStringView k, bool value)
{
    key(k);
    m_body.append(value ? "true" : "false");
    return *this;
}

OrderedJson &OrderedJson::add(QStringView k, const OrderedJson &object)
{
    return addRaw(k, object.toJson());
}

OrderedJson &OrderedJson::add(QStringView k, const OrderedJsonArray &array)
{
    return addRaw(k, array.toJson());
}

OrderedJson &OrderedJson::addValue(QStringView k, const QJsonValue &value)
{
    return addRaw(k, json::write(value));
}

OrderedJson &OrderedJson::addNull(QStringView k)
{
    return addRaw(k, "null");
}

OrderedJson &OrderedJson::addRaw(QStringView k, const QByteArray &jsonText)
{
    key(k);
    m_body.append(jsonText);
    return *this;
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out;
    out.reserve(m_body.size() + 2);
    return out.append('{').append(m_body).append('}');
}

void OrderedJsonArray::separator()
{
    if (m_count++)
        m_body.append(',');
}

OrderedJsonArray &OrderedJsonArray::append(const OrderedJson &object)
{
    return appendRaw(object.toJson());
}

OrderedJsonArray &OrderedJsonArray::append(const QJsonValue &value)
{
    return appendRaw(json::write(value));
}

OrderedJsonArray &OrderedJsonArray::appendRaw(const QByteArray &jsonText)
{
    separator();
    m_body.append(jsonText);
    return *this;
}

QByteArray OrderedJsonArray::toJson() const
{
    QByteArray out;
    out.reserve(m_body.size() + 2);
    return out.append('[').append(m_body).append(']');
}
