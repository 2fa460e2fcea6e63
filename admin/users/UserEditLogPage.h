#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class AdminStateView;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// "编辑历史": the recorded changes of one user, newest as the server lists
// them. Pushed over the screen that opened it without a route of its own;
// back returns to that screen as it was. "刷新", "重试" and a pull down at
// the top of the list reload.
class UserEditLogPage : public QWidget {
    Q_OBJECT
public:
    explicit UserEditLogPage(qint64 personId, QWidget *parent = nullptr);

    void load();
    qint64 personId() const { return m_personId; }
    bool loading() const { return m_loading; }
    const QList<QJsonObject> &entries() const { return m_entries; }
    AdminStateView *body() const { return m_body; }
    QScrollArea *list() const { return m_scroll; }
    QToolButton *backButton() const { return m_back; }
    QPushButton *refreshButton() const { return m_refresh; }
    // The cards, in list order.
    QList<QWidget *> cards() const;

private:
    QWidget *buildAppBar();
    QCoro::Task<> runLoad();
    void showState();
    void fillCards();

    qint64 m_personId;
    bool m_loading = true;
    QList<QJsonObject> m_entries;
    std::optional<QString> m_error;
    quint64 m_generation = 0;

    QToolButton *m_back = nullptr;
    QPushButton *m_refresh = nullptr;
    AdminStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_cardsHolder = nullptr;
    QVBoxLayout *m_cards = nullptr;
};
