/*
 * Turns a duration and a phone number into the texts the online list shows.
 */
#include "admin/online/OnlineFormats.h"

QString formatOnlineDuration(qint64 seconds)
{
    if (seconds <= 59)
        return QString::number(seconds) + QStringLiteral("秒");
    // 3599 still gives "59分钟", while 3600 gives "1小时0分".
    if (seconds >= 3600)
        return QStringLiteral("%1小时%2分").arg(seconds / 3600).arg((seconds % 3600) / 60);
    return QString::number(seconds / 60) + QStringLiteral("分钟");
}

QString onlineList::maskPhone(const QString &phone)
{
    // Below 7 characters the two kept pieces would overlap and repeat characters.
    if (phone.size() < 7)
        return phone;
    return phone.left(3) + QStringLiteral("****") + phone.right(4);
}
