/*
 * Turns an operator's comma-separated permission text into modules by filtering the fixed table,
 * which therefore decides both order and uniqueness.
 */
#include "admin/shell/AdminPermissions.h"

const QList<AdminModule> &adminModules()
{
    static const QList<AdminModule> table{
        {QStringLiteral("1"), QStringLiteral("大盘播报"), LineIcon::speaker},
        {QStringLiteral("2"), QStringLiteral("视频管理"), LineIcon::videoLibrary},
        {QStringLiteral("3"), QStringLiteral("留言管理"), LineIcon::chatBubble},
        {QStringLiteral("4"), QStringLiteral("在线列表"), LineIcon::people},
        {QStringLiteral("5"), QStringLiteral("用户管理"), LineIcon::person},
        {QStringLiteral("6"), QStringLiteral("管理员管理"), LineIcon::adminPanel},
    };
    return table;
}

QStringList permissionIds(const QString &qx)
{
    QStringList ids;
    for (const QString &piece : qx.split(u',')) {
        const QString id = piece.trimmed();
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

QList<AdminModule> visibleModules(const std::optional<OperatorInfo> &op)
{
    if (!op)
        return {};
    const QStringList ids = permissionIds(op->qx);
    QList<AdminModule> out;
    // Walking the table rather than the ids sorts and removes repeats: "6, 1,,1,9" splits into 6,
    // 1, 1, 9 and gives modules "1" and "6", as 9 matches no row.
    for (const AdminModule &module : adminModules())
        if (ids.contains(module.id))
            out.append(module);
    return out;
}
