#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class OrderedJson;

// A manager entry's "aid" (0 when absent or not an integer).
qint64 managerAid(const QJsonObject &entry);
// A manager entry's "qx" in its text form ("" when absent).
QString managerQx(const QJsonObject &entry);

// The permission column: "全部权限" when the ids name every module "1".."6";
// else each id's module title (an unknown id as it stands) joined by ", ".
QString permissionSummary(const QString &qx);

// The ids as "qx" sends them: decimal ids by their value, then the others in
// text order; joined by "," without blanks.
QString sortedPermissionText(QStringList ids);

// What the manager dialog holds when "保存"/"添加" is pressed.
struct ManagerForm {
    bool isEdit = false;
    qint64 aid = 0;
    QString account;  // as typed
    QString password; // as typed
    QStringList selectedIds;
};

// The "AdminAddManager" map: "aid" (editing only), "account" trimmed,
// "password" (only when typed), "qx". Throws AppError "账号不能为空", or
// "密码不能为空" when adding without one.
OrderedJson managerSaveMap(const ManagerForm &form);
