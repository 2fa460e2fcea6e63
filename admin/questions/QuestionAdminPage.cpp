/*
 * Shows the questions as a column of cards kept in step with an AdminPagedList: m_cards[i] stands
 * for entry i. A first-page load replaces all cards, a later page appends to them, and a state
 * change updates the title, the refresh button, the state view and the footer. Card signals come
 * back with the card's index, which the handlers check before use. The user lookup and the
 * deletion run as coroutines, holding the page through a QPointer since it may be destroyed while
 * they wait. Replies, deletions and pushes do not edit cards in place but load the first page
 * again.
 */
#include "admin/questions/QuestionAdminPage.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminPictureDialog.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "admin/questions/QuestionCard.h"
#include "admin/questions/QuestionReplyDialog.h"
#include "admin/questions/QuestionRequests.h"
#include "admin/users/UserEditor.h"
#include "admin/users/UserRequests.h"
#include "core/app/AppContext.h"
#include "core/base/Guarded.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Asked for at each use, so the page holds no reference of its own to the service.
SocketService &socket() { return AppContext::instance().get<SocketService>(); }
} // namespace

// The filter function reads m_search when it is called, so no load may start before buildHeader
// has created the field. The filter has one value, the trimmed search text, which the fetch
// function takes as value 0.
QuestionAdminPage::QuestionAdminPage(QWidget *parent)
    : QWidget(parent),
      m_list(new AdminPagedList(
          [](int page, const AdminPagedList::Filter &filter) { return fetchQuestionPage(socket(), page, filter.value(0)); },
          [this] { return AdminPagedList::Filter{m_search->text().trimmed()}; }, this))
{
    setObjectName(QStringLiteral("questionAdminPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_body = new AdminStateView(buildList(), QStringLiteral("暂无留言"), std::nullopt, this);
    connect(m_body, &AdminStateView::retryRequested, this, &QuestionAdminPage::loadFirstPage);
    column->addWidget(m_body, 1);

    connect(m_list, &AdminPagedList::replaced, this, [this] {
        clearCards();
        // Must come before addCards, which would otherwise open whichever new question now has the
        // old index.
        m_expanded.reset();
        addCards(0, m_list->entries().size());
        m_scroll->verticalScrollBar()->setValue(0);
    });
    connect(m_list, &AdminPagedList::appended, this, &QuestionAdminPage::addCards);
    connect(m_list, &AdminPagedList::stateChanged, this, &QuestionAdminPage::updateState);
    m_list->setFillCheck(true);
    // The distance the list can scroll: a column 900 high in a viewport of 600 gives 300. Zero or
    // less means that the cards do not fill the view.
    m_list->watchScroll(m_scroll, [this] { return m_column->height() - m_scroll->viewport()->height(); });

    // The listener is held by the socket service and not by this page, so it checks the page
    // before calling it.
    QPointer<QuestionAdminPage> self(this);
    m_removePushListener = socket().addPushListener([self](const NetSocketMessage &push) {
        if (self && push.DoAction == QLatin1String("NewMessageNotification"))
            self->loadFirstPage();
    });
    // Sets the title, button and footer from the list's state before its first signal arrives.
    updateState();
    loadFirstPage();
}

QuestionAdminPage::~QuestionAdminPage()
{
    // Takes the listener out of the socket service, which would otherwise keep calling it after
    // the page is gone.
    if (m_removePushListener)
        m_removePushListener();
}

QWidget *QuestionAdminPage::buildHeader()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    m_title = adminUi::pageTitle(QStringLiteral("questionTitle"), bar);
    row->addWidget(m_title);
    row->addSpacing(16);
    m_search = adminUi::searchField(QStringLiteral("questionSearch"), QStringLiteral("搜索用户/手机号"), searchWidth, bar, 20);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 4px 6px; }"
                                           "QLineEdit:focus { border-color: %2; }")
                                .arg(Theme::divider.name(), Theme::accent.name()));
    // The search runs on Enter; typing alone starts no request.
    connect(m_search, &QLineEdit::returnPressed, this, &QuestionAdminPage::loadFirstPage);
    row->addWidget(m_search);
    row->addStretch(1);
    m_refresh = adminUi::refreshToolButton(QStringLiteral("questionRefresh"), bar);
    connect(m_refresh, &QToolButton::clicked, this, &QuestionAdminPage::loadFirstPage);
    row->addWidget(m_refresh);
    return bar;
}

QWidget *QuestionAdminPage::buildList()
{
    m_scroll = adminUi::cardScrollArea(QStringLiteral("questionScroll"), adminUi::tableStyleSheet());
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("questionColumn"));
    auto *outer = new QVBoxLayout(m_column);
    outer->setContentsMargins(12, 0, 12, 12);
    outer->setSpacing(0);
    // The cards have a layout of their own, so that addCards can append at its end and still stay
    // above the footer and the stretch.
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setSpacing(8);
    m_cardsLayout->setContentsMargins(0, 0, 0, 8);
    outer->addLayout(m_cardsLayout);
    m_footer = adminUi::progressRow(24, m_column);
    outer->addWidget(m_footer);
    outer->addStretch(1);
    m_scroll->setWidget(m_column);
    return m_scroll;
}

// Deletes at once and not through deleteLater: a deleted card leaves the layout immediately, so
// old cards never stand beside the new ones. Pointers taken from cards() are invalid afterwards.
void QuestionAdminPage::clearCards()
{
    for (QuestionCard *card : std::as_const(m_cards))
        delete card;
    m_cards.clear();
}

// Makes cards for the entries from "from" on, stopping at the end of the list: from 20 with count
// 20 and 35 entries gives cards 20 to 34. For card and entry indexes to agree, "from" must equal
// the number of cards already there.
void QuestionAdminPage::addCards(qsizetype from, qsizetype count)
{
    const QList<QJsonObject> &entries = m_list->entries();
    for (qsizetype i = from; i < from + count && i < entries.size(); ++i) {
        auto *card = new QuestionCard(entries[i], m_column);
        const int index = int(i);
        // The index of a card is fixed: cards move only by a first-page load, which makes them anew.
        connect(card, &QuestionCard::headerClicked, this, [this, index] { toggleCard(index); });
        connect(card, &QuestionCard::editorRequested, this, [this, index] { openUserEditorFor(index); });
        connect(card, &QuestionCard::replyRequested, this, [this, index] { openReplyDialog(index); });
        connect(card, &QuestionCard::deleteRequested, this, [this, index] { confirmDelete(index); });
        connect(card, &QuestionCard::pictureRequested, this, [this](const QString &address) {
            showAdminPictureDialog(this, address);
        });
        m_cardsLayout->addWidget(card);
        m_cards.append(card);
        if (m_expanded == index)
            card->setExpanded(true);
    }
}

void QuestionAdminPage::updateState()
{
    m_title->setText(QStringLiteral("留言管理 (共%1条)").arg(m_list->totalCount()));
    m_refresh->setEnabled(!m_list->loading());
    m_body->showStateOf(*m_list);
    // The footer shows as long as there are further pages, and not just while one is loading.
    m_footer->setVisible(m_list->hasMore());
}

// Asks for visibility relative to the column, so the answer does not depend on whether the page
// itself is on screen.
bool QuestionAdminPage::footerShowsSpinner() const { return m_footer->isVisibleTo(m_column); }

void QuestionAdminPage::loadFirstPage()
{
    m_list->loadFirstPage();
}

void QuestionAdminPage::loadNextPage() { m_list->loadNextPage(); }

// Keeps at most one card open. With card 2 open, a click on 5 closes 2 and opens 5; a second click
// on 5 closes it and leaves m_expanded empty.
void QuestionAdminPage::toggleCard(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    const std::optional<int> previous = m_expanded;
    m_expanded = previous == index ? std::nullopt : std::optional<int>(index);
    if (previous && *previous < m_cards.size())
        m_cards[*previous]->setExpanded(false);
    if (m_expanded)
        m_cards[*m_expanded]->setExpanded(true);
}

void QuestionAdminPage::openUserEditorFor(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    const QuestionEntry &entry = m_cards[index]->entry();
    // An id of 0 names no user, so the lookup is not started.
    if (entry.personId == 0) {
        showLongToast(this, QStringLiteral("无法获取用户信息"));
        return;
    }
    // The id and the phone are copied into the coroutine, because a reload during the wait deletes
    // the card that "entry" refers to.
    spawn(lookUpUser(entry.personId, entry.phone), QStringLiteral("[admin_msg] user lookup: "));
}

// Finds the user's row by asking the user list for the phone and then matching the id. The phone
// is taken by value, so that it outlives the card it came from.
QCoro::Task<> QuestionAdminPage::lookUpUser(qint64 personId, QString phone)
{
    QPointer<QuestionAdminPage> self(this);
    // The lookup and the editor's opening fail alike: both mean the operator gets no editor.
    try {
        QCoro::Task<AdminListPage> asked = adminPersonList(socket(), 1, phone, QString());
        const AdminListPage page = co_await std::move(asked);
        // Only the asker's own row: a phone filter matches parts of numbers,
        // and without a phone the list holds everyone.
        std::optional<QJsonObject> user;
        // If no row has the id, "user" stays empty and the operator gets a message instead of
        // another person's editor.
        for (const QJsonObject &row : page.list)
            if (toIntLoose(row.value(QLatin1String("personId"))) == personId) {
                user = row;
                break;
            }
        // The page may have been closed during the request, so this check must come before any use
        // of "this".
        if (!self)
            co_return;
        if (!user) {
            showLongToast(this, QStringLiteral("未找到用户信息"));
            co_return;
        }
        QCoro::Task<> editor = openUserEditor(this, *user);
        co_await std::move(editor);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[admin_msg] user lookup failed: ") + errorText(e));
        showLongToast(self, QStringLiteral("获取用户信息失败"));
    }
}

void QuestionAdminPage::openReplyDialog(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    const QuestionEntry &entry = m_cards[index]->entry();
    QPointer<QuestionAdminPage> self(this);
    // open() returns at once and the callback runs later, which is why it checks the page first.
    // It loads the first page to bring in the changed conversation.
    auto *dialog = new QuestionReplyDialog(this, entry.questionsId, entry.account, [self] {
        if (self)
            self->loadFirstPage();
    });
    dialog->open();
}

void QuestionAdminPage::confirmDelete(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    // Passes the question's id and not the index: while the confirmation is open a push can reload
    // the list and put another question at that index.
    spawn(runDelete(m_cards[index]->entry().questionsId), QStringLiteral("[admin_msg] delete: "));
}

// Asks, deletes, then reloads. A refusal or a failed request shows its text and leaves the cards
// as they are.
QCoro::Task<> QuestionAdminPage::runDelete(qint64 questionId)
{
    QPointer<QuestionAdminPage> self(this);
    ConfirmDialogTexts texts;
    texts.title = QStringLiteral("确认删除");
    texts.text = QStringLiteral("确定删除这条留言吗？");
    texts.confirmLabel = QStringLiteral("删除");
    texts.destructive = true;
    QCoro::Task<bool> asked = confirmDialog(this, texts);
    const bool confirmed = co_await std::move(asked);
    // The page may be gone by the time the dialog is answered. Then, as after a "no", nothing is
    // sent.
    if (!self || !confirmed)
        co_return;
    try {
        QCoro::Task<QJsonValue> deleted = deleteQuestion(socket(), questionId);
        co_await std::move(deleted);
    } catch (const std::exception &e) {
        showLongToast(self, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    // The card is not removed by hand, since that would shift the indexes bound to the cards after
    // it; the reload makes them all anew.
    if (self)
        loadFirstPage();
}
