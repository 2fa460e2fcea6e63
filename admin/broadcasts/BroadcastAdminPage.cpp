/*
 * Shows the sent broadcasts and runs likes and deletions on them. Data flows from m_list, which
 * fetches and holds the entries, through its signals to the cards, the title and the state view.
 * The card at an index of m_cards must show the entry at the same index of m_list, and the signal
 * handlers rely on that. like() and remove() are coroutines that may end after the page has gone,
 * so they check a QPointer after a wait before touching it.
 */
#include "admin/broadcasts/BroadcastAdminPage.h"

#include "admin/broadcasts/BroadcastAdminCard.h"
#include "admin/broadcasts/BroadcastComposer.h"
#include "admin/broadcasts/BroadcastRequests.h"
#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminPictureDialog.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString tag = QStringLiteral("[admin_broadcast] ");

SocketService &socket()
{
    return AppContext::instance().get<SocketService>();
}
} // namespace

// The order matters: buildHeader() and buildList() create the title, refresh button, scroll area
// and progress row that updateState() and watchScroll() use. The signals are connected before the
// first load, so its result reaches the handlers.
BroadcastAdminPage::BroadcastAdminPage(QWidget *parent)
    : QWidget(parent),
      m_list(new AdminPagedList([](int page) { return fetchBroadcastPage(socket(), page); }, this))
{
    setObjectName(QStringLiteral("broadcastAdminPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_body = new AdminStateView(buildList(), QStringLiteral("暂无播报"), std::nullopt, this);
    connect(m_body, &AdminStateView::retryRequested, this, &BroadcastAdminPage::loadFirstPage);
    column->addWidget(m_body, 1);
    m_composer = new BroadcastComposer(this);
    connect(m_composer, &BroadcastComposer::sent, this, &BroadcastAdminPage::loadFirstPage);
    column->addWidget(m_composer);

    // A replaced list gets new cards throughout. qDeleteAll() frees the cards but leaves their
    // pointers in the list, so clear() must follow before addCards() appends. Deleting a card also
    // takes it out of its layout.
    connect(m_list, &AdminPagedList::replaced, this, [this] {
        qDeleteAll(m_cards);
        m_cards.clear();
        addCards(0, m_list->entries().size());
        m_scroll->verticalScrollBar()->setValue(0);
    });
    connect(m_list, &AdminPagedList::appended, this, &BroadcastAdminPage::addCards);
    // Updates the card in place, which keeps the scroll position; the range check covers an index
    // that has no card.
    connect(m_list, &AdminPagedList::entryChanged, this, [this](qsizetype index) {
        if (index >= 0 && index < m_cards.size())
            m_cards[index]->setEntry(m_list->entries()[index]);
    });
    connect(m_list, &AdminPagedList::stateChanged, this, &BroadcastAdminPage::updateState);
    m_list->setFillCheck(true);
    m_list->watchScroll(m_scroll, [this] { return maxScrollExtent(); });
    // Sets the title, the refresh button and the progress row once by hand, before a stateChanged
    // signal has had a chance to do so.
    updateState();
    loadFirstPage();
}

QWidget *BroadcastAdminPage::buildHeader()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    m_title = adminUi::pageTitle(QStringLiteral("broadcastTitle"), bar);
    row->addWidget(m_title, 1);
    m_refresh = adminUi::refreshToolButton(QStringLiteral("broadcastRefresh"), bar);
    connect(m_refresh, &QToolButton::clicked, this, &BroadcastAdminPage::loadFirstPage);
    row->addWidget(m_refresh);
    return bar;
}

QWidget *BroadcastAdminPage::buildList()
{
    m_scroll = adminUi::cardScrollArea(QStringLiteral("broadcastList"), adminUi::scrollBarStyleSheet());
    m_listContent = new QWidget;
    m_listContent->setObjectName(QStringLiteral("broadcastListContent"));
    auto *column = new QVBoxLayout(m_listContent);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    // The cards have a column of their own inside the outer one, so a card appended later still
    // lands above the progress row.
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    column->addLayout(m_cardColumn);
    column->addSpacing(8);
    m_moreRow = new QWidget(m_listContent);
    m_moreRow->setObjectName(QStringLiteral("broadcastMoreRow"));
    auto *moreLayout = new QHBoxLayout(m_moreRow);
    moreLayout->setContentsMargins(16, 16, 16, 16);
    moreLayout->addWidget(new ProgressSpinner(24, Theme::accent, m_moreRow), 0, Qt::AlignCenter);
    column->addWidget(m_moreRow);
    // Takes up the spare height, so that a few cards stay at the top instead of spreading over the
    // viewport.
    column->addStretch(1);
    // The content widget was made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_listContent);
    return m_scroll;
}

void BroadcastAdminPage::addCards(qsizetype from, qsizetype count)
{
    const QList<QJsonObject> &entries = m_list->entries();
    // Stops at whichever ends first, the announced range or the entries. With from = 20, count =
    // 20 and 35 entries, cards are made for 20 to 34.
    for (qsizetype i = from; i < from + count && i < entries.size(); ++i) {
        auto *card = new BroadcastAdminCard(entries[i], m_listContent);
        // A slot cannot wait for a coroutine, so spawn() starts it and the press returns; the tag
        // and the word after it name the source in case of an error.
        connect(card, &BroadcastAdminCard::likePressed, this,
                [this](qint64 id) { spawn(like(id), tag + QStringLiteral("like: ")); });
        connect(card, &BroadcastAdminCard::deletePressed, this,
                [this](qint64 id) { spawn(remove(id), tag + QStringLiteral("remove: ")); });
        connect(card, &BroadcastAdminCard::pictureTapped, this,
                [this](const QString &address) { showAdminPictureDialog(this, address); });
        m_cardColumn->addWidget(card);
        m_cards.append(card);
    }
}

int BroadcastAdminPage::maxScrollExtent() const
{
    // The content's own height at the viewport's width: the bar's range follows a layout later.
    const int width = m_scroll->viewport()->width();
    // Word-wrapped messages make the height depend on the width, so the plain size hint serves
    // only when the layout has no such dependence.
    const int height = m_listContent->hasHeightForWidth() ? m_listContent->heightForWidth(width)
                                                          : m_listContent->sizeHint().height();
    // Content 900 high in a viewport of 600 gives 300; content of 400 gives 0 rather than -200.
    return std::max(0, height - m_scroll->viewport()->height());
}

void BroadcastAdminPage::updateState()
{
    // The number comes from the list's totalCount(), not from the count of cards made so far.
    m_title->setText(QStringLiteral("大盘播报管理 (共%1条)").arg(m_list->totalCount()));
    m_refresh->setEnabled(!m_list->loading());
    m_body->showStateOf(*m_list);
    m_moreRow->setVisible(m_list->hasMore());
}

void BroadcastAdminPage::loadFirstPage()
{
    m_list->loadFirstPage();
}

QCoro::Task<> BroadcastAdminPage::like(qint64 quotesId)
{
    // The coroutine can resume after the page has been deleted, and then even m_list must not be
    // read through this.
    QPointer<BroadcastAdminPage> self(this);
    std::optional<qint64> count;
    try {
        // The task gets a name before it is moved into co_await, so that no temporary holding it
        // lives inside the await expression.
        QCoro::Task<std::optional<qint64>> request = likeBroadcastAsOperator(socket(), quotesId);
        count = co_await std::move(request);
    } catch (const std::exception &e) {
        if (self)
            showAdminToast(this, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    // The list may have been loaded again meanwhile: the entry is found by its
    // id, and one that has gone is left alone.
    if (!self || !count)
        co_return;
    // Taken by value, because setEntry() below changes the list while the loop is still walking
    // over its entries.
    const QList<QJsonObject> entries = m_list->entries();
    // The loop goes on after a match, so an id that appears twice is updated in both places.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (toIntLoose(entries[i].value(QLatin1String("quotesId"))) != quotesId)
            continue;
        // Copies the entry and replaces just its "good", leaving the other keys as the server sent
        // them. The entryChanged handler then hands it to the card: an answer of 5 turns "点赞: 4"
        // into "点赞: 5".
        QJsonObject entry = entries[i];
        entry.insert(QStringLiteral("good"), *count);
        m_list->setEntry(i, entry);
    }
}

QCoro::Task<> BroadcastAdminPage::remove(qint64 quotesId)
{
    QPointer<BroadcastAdminPage> self(this);
    const ConfirmDialogTexts texts{.title = QStringLiteral("确认删除"),
                                   .text = QStringLiteral("确定删除这条播报吗？"),
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("删除"),
                                   .destructive = true};
    QCoro::Task<bool> asked = confirmDialog(this, texts);
    const bool confirmed = co_await std::move(asked);
    // self is tested first, as the page may have been destroyed while the dialog was open. A
    // refusal ends here without a request.
    if (!self || !confirmed)
        co_return;
    try {
        QCoro::Task<QJsonValue> request = removeBroadcast(socket(), quotesId);
        co_await std::move(request);
    } catch (const std::exception &e) {
        if (self)
            showAdminToast(this, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    // A removal moves the later entries up one place across page borders: with twenty to a page,
    // the 21st becomes the 20th. Loading from the first page brings the entries and the total back
    // in line with the server. After a failure the list stays as it was.
    if (self)
        loadFirstPage();
}
