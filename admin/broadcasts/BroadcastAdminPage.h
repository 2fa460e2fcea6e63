#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AdminPagedList;
class AdminStateView;
class BroadcastAdminCard;
class BroadcastComposer;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// Module "1": the market broadcasts sent so far, twenty at a time with more
// as the list is scrolled to its end, each liked or deleted from its card;
// below them the composer that writes a new one.
class BroadcastAdminPage : public QWidget {
    Q_OBJECT
public:
    explicit BroadcastAdminPage(QWidget *parent = nullptr);

    void loadFirstPage();
    // Asks the server for the card's count; the answer updates the entry with that id.
    QCoro::Task<> like(qint64 quotesId);
    // After the confirmation: removes the broadcast and loads the first page again.
    QCoro::Task<> remove(qint64 quotesId);

    AdminPagedList *list() const { return m_list; }
    AdminStateView *body() const { return m_body; }
    QLabel *title() const { return m_title; }
    QToolButton *refreshButton() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    const QList<BroadcastAdminCard *> &cards() const { return m_cards; }
    // The progress row below the cards while more remain.
    QWidget *moreRow() const { return m_moreRow; }
    BroadcastComposer *composer() const { return m_composer; }

private:
    QWidget *buildHeader();
    QWidget *buildList();
    void addCards(qsizetype from, qsizetype count);
    void updateState();
    int maxScrollExtent() const;

    AdminPagedList *m_list;
    QLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    AdminStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QWidget *m_moreRow = nullptr;
    QList<BroadcastAdminCard *> m_cards;
    BroadcastComposer *m_composer = nullptr;
};
