#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

class OrderedJsonArray;

// A JSON object written with its keys in the order they were added.
// QJsonObject sorts its keys, so everything that goes on the wire or into
// a stored record is written through this type.
class OrderedJson {
public:
    OrderedJson &add(QStringView key, const QString &value);
    OrderedJson &add(QStringView key, const char *value) { return add(key, QString::fromUtf8(value)); }
    OrderedJson &add(QStringView key, qint64 value);
    OrderedJson &add(QStringView key, int value) { return add(key, qint64(value)); }
    OrderedJson &add(QStringView key, double value); // throws AppError when not finite
    OrderedJson &add(QStringView key, bool value);
    OrderedJson &add(QStringView key, const OrderedJson &object);
    OrderedJson &add(QStringView key, const OrderedJsonArray &array);
    // Any value read back from JSON; nested QJsonObjects keep Qt's sorted order.
    OrderedJson &addValue(QStringView key, const QJsonValue &value);
    OrderedJson &addNull(QStringView key);
    // A value already written as JSON text.
    OrderedJson &addRaw(QStringView key, const QByteArray &json);

    bool isEmpty() const { return m_count == 0; }
    QByteArray toJson() const; // compact
    QString toJsonText() const { return QString::fromUtf8(toJson()); }

private:
    void key(QStringView key);
    QByteArray m_body;
    int m_count = 0;
};

class OrderedJsonArray {
public:
    OrderedJsonArray &append(const OrderedJson &object);
    OrderedJsonArray &append(const QJsonValue &value);
    OrderedJsonArray &appendRaw(const QByteArray &json);
    bool isEmpty() const { return m_count == 0; }
    QByteArray toJson() const;

private:
    void separator();
    QByteArray m_body;
    int m_count = 0;
};

namespace json {
// Standard escaping: quotes, backslash and control characters; the rest as
// UTF-8, but for an unpaired surrogate, written as its escape so that the
// text reads back with every code unit it had.
QByteArray quote(QStringView text);
// Shortest text that reads back as the same double; throws AppError when not finite.
QByteArray number(double value);
// Compact JSON of any value read from Qt's JSON classes.
QByteArray write(const QJsonValue &value);
}
