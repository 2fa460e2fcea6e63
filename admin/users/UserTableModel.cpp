#include "admin/users/UserTableModel.h"

#include "admin/common/LooseInt.h"
#include "core/base/JsonField.h"
#include "core/ui/Theme.h"

namespace {

const QStringList &columnTitles()
{
    static const QStringList titles{QStringLiteral("账户/昵称"), QStringLiteral("手机号"), QStringLiteral("注册日期"),
                                    QStringLiteral("订阅数量"),  QStringLiteral("多端登录"), QStringLiteral("允许邀请"),
                                    QStringLiteral("操作")};
    return titles;
}

bool allowed(const QJsonObject &row, const char *key) { return toIntLoose(row.value(QLatin1String(key))) == 1; }

} // namespace

UserTableModel::UserTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int UserTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

int UserTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columnTotal; }

QString UserTableModel::cellText(const QJsonObject &row, int column)
{
    switch (column) {
    case accountColumn:
        return jsonField::textForm(row.value(QLatin1String("account")));
    case phoneColumn:
        return jsonField::textForm(row.value(QLatin1String("sjh")));
    case createdColumn: {
        const QString created = jsonField::textForm(row.value(QLatin1String("createtime")));
        return created.isEmpty() ? QStringLiteral("-") : created;
    }
    case quotaColumn:
        return QString::number(toIntLoose(row.value(QLatin1String("subcodes"))));
    case multiDeviceColumn:
        return allowed(row, "multidevice") ? QStringLiteral("允许") : QStringLiteral("禁止");
    case inviteColumn:
        return allowed(row, "yaoqin") ? QStringLiteral("允许") : QStringLiteral("禁止");
    default:
        return {};
    }
}

QVariant UserTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QJsonObject &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    case Qt::ForegroundRole:
        if (index.column() == multiDeviceColumn || index.column() == inviteColumn)
            return allowed(row, index.column() == multiDeviceColumn ? "multidevice" : "yaoqin") ? allowedColour : refusedColour;
        return Theme::onAccent;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnTotal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        QString title = columnTitles()[section];
        if (m_sortKey && sortKeyOf(section) == m_sortKey)
            title += m_ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        return title;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void UserTableModel::replaceRows(const QList<QJsonObject> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void UserTableModel::appendRows(const QList<QJsonObject> &rows)
{
    if (rows.isEmpty())
        return;
    const int from = int(m_rows.size());
    beginInsertRows(QModelIndex(), from, from + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

std::optional<QString> UserTableModel::sortKeyOf(int column)
{
    switch (column) {
    case createdColumn:
        return QStringLiteral("createdate");
    case quotaColumn:
        return QStringLiteral("subcodes");
    case inviteColumn:
        return QStringLiteral("yaoqin");
    default:
        return std::nullopt;
    }
}

void UserTableModel::setSort(const std::optional<QString> &key, bool ascending)
{
    m_sortKey = key;
    m_ascending = ascending;
    emit headerDataChanged(Qt::Horizontal, 0, columnTotal - 1);
}
