#pragma once

#include <QJsonValue>

// A number of a back-office record as the server sends it: a JSON integer
// as it stands; anything else in its text form ("0" when absent), read as a
// whole decimal number; text that is none gives 0.
qint64 toIntLoose(const QJsonValue &value);
