#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <array>
#include <optional>

// The user table's rows, and after them one footer row. A next page's rows
// go in before the footer without a reset, so the rows above and the scroll
// position stay.
class UserTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { accountColumn, phoneColumn, createdColumn, quotaColumn, multiDeviceColumn, inviteColumn, actionsColumn, columnTotal };
    static constexpr std::array<int, columnTotal> widths{140, 120, 100, 80, 80, 80, 130};
    static constexpr int tableWidth = 730;
    static inline const QColor allowedColour{0x00, 0xC8, 0x53};
    static inline const QColor refusedColour{0x64, 0x74, 0x8B};

    explicit UserTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void replaceRows(const QList<QJsonObject> &rows);
    void appendRows(const QList<QJsonObject> &rows);
    const QList<QJsonObject> &rows() const { return m_rows; }
    int footerRow() const { return int(m_rows.size()); }

    // The column's sort key ("createdate", "subcodes", "yaoqin"); none when it does not sort.
    static std::optional<QString> sortKeyOf(int column);
    // The arrow follows the label of the sorted column.
    void setSort(const std::optional<QString> &key, bool ascending);

    // The text of one cell of a user map.
    static QString cellText(const QJsonObject &row, int column);

private:
    QList<QJsonObject> m_rows;
    std::optional<QString> m_sortKey;
    bool m_ascending = false;
};
