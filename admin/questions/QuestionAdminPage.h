#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AdminPagedList;
class AdminStateView;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QuestionCard;

// Module "3": the users' questions as cards, searched by account or phone
// and paged as the list scrolls. One card at a time is open, with the
// conversation, "回复" and "删除"; the account and phone copy on a click and
// open the user editor on a double click. A "NewMessageNotification" push
// loads the first page again while the page lives.
class QuestionAdminPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchWidth = 200;

    explicit QuestionAdminPage(QWidget *parent = nullptr);
    ~QuestionAdminPage() override;

    // Takes the search field's text, trimmed; the pages after it keep that text.
    void loadFirstPage();
    void loadNextPage();
    void toggleCard(int index);
    void openUserEditorFor(int index);
    void openReplyDialog(int index);
    void confirmDelete(int index);

    AdminPagedList *list() const { return m_list; }
    AdminStateView *body() const { return m_body; }
    QLabel *title() const { return m_title; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *refreshButton() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    const QList<QuestionCard *> &cards() const { return m_cards; }
    std::optional<int> expandedIndex() const { return m_expanded; }
    bool footerShowsSpinner() const;

private:
    QWidget *buildHeader();
    QWidget *buildList();
    void addCards(qsizetype from, qsizetype count);
    void clearCards();
    void updateState();
    QCoro::Task<> lookUpUser(qint64 personId, QString phone);
    QCoro::Task<> runDelete(qint64 questionId);

    AdminPagedList *m_list;
    std::optional<int> m_expanded;
    std::function<void()> m_removePushListener;

    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_refresh = nullptr;
    AdminStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QWidget *m_footer = nullptr;
    QList<QuestionCard *> m_cards;
};
