#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class AdminPagedList;
class AdminStateView;
class ManagerDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

// Module "6": the manager accounts with their permissions, at most 100 of
// them; add, edit and delete (never the super administrator, aid 1).
class ManagerAccountsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int permissionWidth = 300;

    explicit ManagerAccountsPage(QWidget *parent = nullptr);

    void load();
    // Opens the dialog for adding (no entry) or editing.
    ManagerDialog *openDialog(std::optional<QJsonObject> entry = std::nullopt);
    // Asks "确认删除", then deletes.
    QCoro::Task<> confirmDelete(qint64 aid, QString account);
    QCoro::Task<> deleteManager(qint64 aid);

    bool loading() const;
    const QList<QJsonObject> &managers() const;
    QLabel *title() const { return m_title; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *floatingAddButton() const { return m_floatingAdd; }
    AdminStateView *body() const { return m_body; }
    QPointer<ManagerDialog> dialog() const { return m_dialog; }
    // The table's widgets of one manager; null when it has no row.
    QPushButton *editButton(qint64 aid) const;
    QPushButton *deleteButton(qint64 aid) const;
    QLabel *superBadge(qint64 aid) const;
    QLabel *permissionLabel(qint64 aid) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    void showState();
    void fillTable();
    template<typename T>
    T *rowChild(const QString &name, qint64 aid) const;

    AdminPagedList *m_list = nullptr;

    QLabel *m_title = nullptr;
    QPushButton *m_add = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_floatingAdd = nullptr;
    AdminStateView *m_body = nullptr;
    QWidget *m_table = nullptr;
    QGridLayout *m_grid = nullptr;
    QPointer<ManagerDialog> m_dialog;
};
