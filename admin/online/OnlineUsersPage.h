#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class AdminPagedList;
class AdminStateView;
class QLabel;
class QPushButton;
class QTableWidget;
class SocketService;

// "AdminOnlineList" with Body "{}", read by parseAdminListReply; "未连接"
// when the socket service is not connected.
QCoro::Task<AdminListPage> adminOnlineList(SocketService &socket);

// Module "4": the users connected right now, with their login time and how
// long they have been online. "刷新" and "重试" load it again.
class OnlineUsersPage : public QWidget {
    Q_OBJECT
public:
    explicit OnlineUsersPage(QWidget *parent = nullptr);

    void load();
    bool loading() const;
    const QList<QJsonObject> &rows() const;
    QLabel *title() const { return m_title; }
    QPushButton *refreshButton() const { return m_refresh; }
    AdminStateView *body() const { return m_body; }
    QTableWidget *table() const { return m_table; }

private:
    void showState();
    void fillTable();

    AdminPagedList *m_list = nullptr;

    QLabel *m_title = nullptr;
    QPushButton *m_refresh = nullptr;
    AdminStateView *m_body = nullptr;
    QTableWidget *m_table = nullptr;
};
