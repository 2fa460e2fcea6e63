#pragma once

#include "core/session/OperatorInfo.h"
#include "core/ui/LineIcon.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One module of the back office. Its id is the permission id that an
// operator's "qx" lists.
struct AdminModule {
    QString id;
    QString title;
    LineIcon icon;

    bool operator==(const AdminModule &other) const { return id == other.id; }
};

// The modules, in the menu's order: "1" broadcasts, "2" videos, "3" questions,
// "4" online users, "5" users, "6" managers.
const QList<AdminModule> &adminModules();

// The ids of a "qx" text: split at ",", each piece trimmed, empty pieces
// dropped; order and repeats kept.
QStringList permissionIds(const QString &qx);

// The modules the operator may use, in table order; none without an operator.
// Ids that name no module are ignored.
QList<AdminModule> visibleModules(const std::optional<OperatorInfo> &op);
