#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Reading JSON text as the server wrote it, where Qt's classes lose what
// matters: the order of an object's keys and the spelling of a number.
namespace jsonSource {

// The text of the value of a top-level member of an object ("Body" of an
// envelope); nothing when the text is no object or has no such member.
std::optional<QByteArray> member(QByteArrayView objectText, QStringView key);

// The generic text form of a JSON value: texts bare, lists "[a, b]", objects
// "{key: value, …}" in the written order, numbers as written; nothing when the
// text is not valid JSON.
std::optional<QString> genericText(QByteArrayView json);

} // namespace jsonSource
