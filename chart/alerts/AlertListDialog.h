#pragma once

#include "chart/alerts/PriceAlert.h"
#include "core/ui/ModalCard.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One shown row of the alert list: the alert, its stock's name and price at
// the moment the list opened, and whether that price triggers it.
struct AlertListRow {
    PriceAlert alert;
    QString name;
    double currentPrice = 0;
    bool triggered = false;
};

// Every price alert with its state against the watchlist price; rows are
// selected by a press and deleted one by one or as a selection. The dialog
// works on its own copy: storage changes first, then the copy.
class AlertListDialog : public ModalCard {
    Q_OBJECT
public:
    AlertListDialog(QWidget *context, QList<PriceAlert> alerts, QHash<QString, double> prices,
                    QHash<QString, QString> names, bool triggered);

    static AlertListDialog *show(QWidget *context, QList<PriceAlert> alerts, QHash<QString, double> prices,
                                 QHash<QString, QString> names, bool triggered);

    // Triggered rows first, otherwise in list order.
    static QList<AlertListRow> rowsOf(const QList<PriceAlert> &alerts, const QHash<QString, double> &prices,
                                      const QHash<QString, QString> &names);

    void toggleSelected(const QString &id);
    // "全选" / "取消全选".
    void toggleAll();
    QCoro::Task<> deleteRow(QString id);
    QCoro::Task<> deleteSelected();

    QString title() const;
    const QList<PriceAlert> &alerts() const { return m_alerts; }
    const QSet<QString> &selection() const { return m_selection; }
    QList<AlertListRow> rows() const { return rowsOf(m_alerts, m_prices, m_names); }
    // The summary line as read: "N已触发 M未触发 共K条".
    QString summaryText() const;
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *batchDeleteButton() const { return m_batchDelete; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *closeButton() const { return m_close; }
    // The row widget of an alert id; null when not shown.
    QWidget *rowWidget(const QString &id) const;

private:
    void rebuild();

    QList<PriceAlert> m_alerts;
    QHash<QString, double> m_prices;
    QHash<QString, QString> m_names;
    QSet<QString> m_selection;
    QLabel *m_title;
    QPushButton *m_batchDelete;
    QWidget *m_summary;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_rowsBox;
    QVBoxLayout *m_rowsColumn;
    QList<QWidget *> m_rowWidgets;
    QPushButton *m_selectAll;
    QPushButton *m_close;
};
