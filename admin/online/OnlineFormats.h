#pragma once

#include <QString>

// How long a user has been online: "59秒", "59分钟", "2小时2分".
QString formatOnlineDuration(qint64 seconds);

namespace onlineList {
// The online list's phone: the first 3 and the last 4 characters around
// "****"; a text of fewer than 7 characters as it stands.
QString maskPhone(const QString &phone);
} // namespace onlineList
