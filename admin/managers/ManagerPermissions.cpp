#include "admin/managers/ManagerPermissions.h"

#include "admin/shell/AdminPermissions.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"

#include <algorithm>

namespace {

bool isDecimal(const QString &id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Decimal ids by value (leading zeros and any length), then the others as text.
bool idBefore(const QString &a, const QString &b)
{
    const bool da = isDecimal(a);
    const bool db = isDecimal(b);
    if (da != db)
        return da;
    if (!da)
        return a < b;
    const auto significant = [](const QString &id) {
        qsizetype at = 0;
        while (at + 1 < id.size() && id[at] == u'0')
            ++at;
        return id.mid(at);
    };
    const QString sa = significant(a);
    const QString sb = significant(b);
    return sa.size() != sb.size() ? sa.size() < sb.size() : sa < sb;
}

} // namespace

qint64 managerAid(const QJsonObject &entry)
{
    const QJsonValue aid = entry.value(QLatin1String("aid"));
    return jsonField::isInteger(aid) ? aid.toInteger() : 0;
}

QString managerQx(const QJsonObject &entry)
{
    return jsonField::textForm(entry.value(QLatin1String("qx")));
}

QString permissionSummary(const QString &qx)
{
    const QStringList ids = permissionIds(qx);
    const QList<AdminModule> &modules = adminModules();
    if (std::all_of(modules.begin(), modules.end(), [&](const AdminModule &m) { return ids.contains(m.id); }))
        return QStringLiteral("全部权限");
    QStringList labels;
    for (const QString &id : ids) {
        const auto module = std::find_if(modules.begin(), modules.end(), [&](const AdminModule &m) { return m.id == id; });
        labels.append(module == modules.end() ? id : module->title);
    }
    return labels.join(QStringLiteral(", "));
}

QString sortedPermissionText(QStringList ids)
{
    std::sort(ids.begin(), ids.end(), idBefore);
    return ids.join(u',');
}

OrderedJson managerSaveMap(const ManagerForm &form)
{
    const QString account = form.account.trimmed();
    if (account.isEmpty())
        throw AppError(QStringLiteral("账号不能为空"));
    if (!form.isEdit && form.password.isEmpty())
        throw AppError(QStringLiteral("密码不能为空"));
    OrderedJson map;
    if (form.isEdit)
        map.add(u"aid", form.aid);
    map.add(u"account", account);
    if (!form.password.isEmpty())
        map.add(u"password", form.password);
    map.add(u"qx", sortedPermissionText(form.selectedIds));
    return map;
}
