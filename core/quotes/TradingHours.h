#pragma once

#include <QDateTime>

// Whether the A-share market trades at this local time: Monday to Friday,
// 09:15:00–11:35:00 and 12:55:00–15:05:00, ends included. Holidays are not known.
bool isTradingHours(const QDateTime &localNow = QDateTime::currentDateTime());
