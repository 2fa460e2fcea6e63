#pragma once

#include <QJsonObject>
#include <QString>

// Reads of one video map as the server sends it.
namespace videoRow {
// A key's value in its text form; empty when missing.
QString text(const QJsonObject &row, const char *key);
// "vid"; 0 when missing.
qint64 vid(const QJsonObject &row);
// "flag"; a missing one counts as 1 (reviewed).
qint64 flag(const QJsonObject &row);
} // namespace videoRow
