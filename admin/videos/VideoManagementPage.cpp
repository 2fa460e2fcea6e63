/*
 * Shows the videos as a paged, searchable list of cards and carries out what is asked of a card:
 * play, review, edit, delete or move. AdminPagedList holds the rows, and its signals drive the
 * view through rebuildCards, appendCards and updateState. A card's index in m_cards serves as the
 * index of its row in the list's entries, so both must keep the same order. Review, edit and
 * delete reload the first page on success, while a move changes the list first and is saved
 * afterwards.
 */
#include "admin/videos/VideoRow.h"
#include "admin/videos/VideoManagementPage.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "admin/videos/AdminVideoCard.h"
#include "admin/videos/VideoEditDialog.h"
#include "admin/videos/VideoRequests.h"
#include "admin/videos/VideoUploadDialog.h"
#include "core/api/ImageUrl.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/DragScrolling.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/video/PlayVideo.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

SocketService &socket() { return AppContext::instance().get<SocketService>(); }

} // namespace

VideoManagementPage::VideoManagementPage(QWidget *parent)
    : QWidget(parent),
      m_list(new AdminPagedList(
          [](int page, const AdminPagedList::Filter &filter) { return adminVideoList(socket(), page, filter.value(0)); },
          [this] { return AdminPagedList::Filter{m_search->text().trimmed()}; }, this))
{
    setObjectName(QStringLiteral("videoManagementPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    // buildList also sets m_scroll, m_loader and the other list members, which watchScroll and
    // updateState below rely on.
    m_body = new AdminStateView(buildList(), QStringLiteral("暂无视频"), LineIcon::videoLibrary, this);
    connect(m_body, &AdminStateView::retryRequested, this, &VideoManagementPage::loadFirstPage);
    column->addWidget(m_body, 1);

    // The button is a child of the page but in no layout, so that it floats over the list.
    // placeFloatingButton gives it its position.
    m_floatingUpload = new QPushButton(lineIcon(LineIcon::plus, Theme::onAccent, 20), QStringLiteral("上传视频"), this);
    m_floatingUpload->setObjectName(QStringLiteral("videoFloatingUpload"));
    m_floatingUpload->setCursor(Qt::PointingHandCursor);
    m_floatingUpload->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                                   " border-radius: 22px; padding: 0 18px; font-weight: 600; }")
                                        .arg(Theme::accent.name()));
    m_floatingUpload->setFixedHeight(44);
    connect(m_floatingUpload, &QPushButton::clicked, this, &VideoManagementPage::openUploadDialog);

    // Connected before loadFirstPage, so that the signals of the first load already reach the
    // cards and the state.
    connect(m_list, &AdminPagedList::replaced, this, &VideoManagementPage::rebuildCards);
    connect(m_list, &AdminPagedList::appended, this, &VideoManagementPage::appendCards);
    connect(m_list, &AdminPagedList::stateChanged, this, &VideoManagementPage::updateState);
    m_list->setFillCheck(true);
    m_list->watchScroll(m_scroll);
    updateState();
    loadFirstPage();
}

QWidget *VideoManagementPage::buildTopBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    m_title = adminUi::pageTitle(QStringLiteral("videoTitle"), bar);
    row->addWidget(m_title);
    row->addSpacing(8);
    m_search = adminUi::searchField(QStringLiteral("videoSearch"), QStringLiteral("搜索标题"), searchWidth, bar);
    connect(m_search, &QLineEdit::returnPressed, this, &VideoManagementPage::loadFirstPage);
    row->addWidget(m_search);
    row->addStretch();
    m_upload = adminUi::iconButton(LineIcon::plus, QStringLiteral("上传视频"), bar);
    m_upload->setObjectName(QStringLiteral("videoUploadButton"));
    connect(m_upload, &QPushButton::clicked, this, &VideoManagementPage::openUploadDialog);
    row->addWidget(m_upload);
    m_refresh = adminUi::refreshButton(QStringLiteral("videoRefreshButton"), bar);
    connect(m_refresh, &QPushButton::clicked, this, &VideoManagementPage::loadFirstPage);
    row->addWidget(m_refresh);
    return bar;
}

QWidget *VideoManagementPage::buildList()
{
    m_scroll = adminUi::cardScrollArea(QStringLiteral("videoList"), adminUi::scrollBarStyleSheet());
    m_scroll->setProperty(noDragScrollingProperty, true); // a press and move on a handle moves the card
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    // The button is 44 high and sits 20 above the page's bottom edge. 72 clears these 64 pixels
    // and leaves 8 between the last card and the button.
    m_column->setContentsMargins(12, 4, 12, 72); // room under the last card for the floating button
    m_column->setSpacing(8);
    m_loader = adminUi::progressRow(22, m_content);
    m_loader->setObjectName(QStringLiteral("loader"));
    m_column->addWidget(m_loader);
    m_column->addStretch();
    setScrollContent(m_scroll, m_content);
    // The marker is a child of the content but not of its layout, so moveDrag can place it between
    // two cards without pushing them apart.
    m_dropMarker = new QWidget(m_content);
    m_dropMarker->setObjectName(QStringLiteral("videoDropMarker"));
    m_dropMarker->setFixedHeight(3);
    m_dropMarker->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 1px;").arg(Theme::accent.name()));
    m_dropMarker->hide();
    return m_scroll;
}

AdminVideoCard *VideoManagementPage::makeCard(const QJsonObject &row)
{
    auto *card = new AdminVideoCard(row, m_content);
    // The index is looked up when a signal arrives, not when the card is made, because rows can
    // move in between. A card already taken out of m_cards gives -1, which the row actions reject.
    const auto indexOf = [this, card] { return int(m_cards.indexOf(card)); };
    connect(card, &AdminVideoCard::playRequested, this, [this, indexOf] { playVideo(indexOf()); });
    connect(card, &AdminVideoCard::reviewRequested, this, [this, indexOf] { reviewVideo(indexOf()); });
    connect(card, &AdminVideoCard::editRequested, this, [this, indexOf] { editVideo(indexOf()); });
    connect(card, &AdminVideoCard::deleteRequested, this, [this, indexOf] { deleteVideo(indexOf()); });
    connect(card->handle(), &VideoDragHandle::dragStarted, this, [this, card] { startDrag(card); });
    connect(card->handle(), &VideoDragHandle::dragMoved, this, &VideoManagementPage::moveDrag);
    connect(card->handle(), &VideoDragHandle::dragEnded, this, &VideoManagementPage::endDrag);
    return card;
}

void VideoManagementPage::rebuildCards()
{
    // A reload in the middle of a drag cancels it: m_dragFrom is an index into the old cards, and
    // with -1 moveDrag and endDrag do nothing.
    m_dragFrom = -1;
    m_dropMarker->hide();
    for (AdminVideoCard *card : std::as_const(m_cards)) {
        m_column->removeWidget(card);
        // deleteLater acts only when control is back in the event loop; until then the card would
        // still be visible outside the layout.
        card->hide();
        card->deleteLater(); // a card's own press may be what reloaded the list
    }
    m_cards.clear();
    appendCards(0, m_list->entries().size());
}

// Makes cards for entries from to from + count - 1, stopping at the end of the entries.
// rebuildCards uses it with from 0 after clearing m_cards; otherwise from has to equal the number
// of cards, or the indexes of cards and rows drift apart. With a count of 0 it still updates the
// state, which an emptied list needs.
void VideoManagementPage::appendCards(qsizetype from, qsizetype count)
{
    const QList<QJsonObject> &entries = m_list->entries();
    for (qsizetype i = from; i < from + count && i < entries.size(); ++i) {
        AdminVideoCard *card = makeCard(entries[i]);
        // Before the loader and the closing stretch.
        m_column->insertWidget(m_column->indexOf(m_loader), card);
        m_cards.append(card);
    }
    updateState();
}

void VideoManagementPage::updateState()
{
    m_title->setText(QStringLiteral("视频管理 (共%1条)").arg(m_list->totalCount()));
    m_refresh->setEnabled(!m_list->loading());
    m_body->showStateOf(*m_list);
    // The loader row stands for a next page below existing cards, so it stays hidden while the
    // list is empty.
    m_loader->setVisible(m_list->hasMore() && !m_list->entries().isEmpty());
    m_floatingUpload->raise();
}

void VideoManagementPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void VideoManagementPage::placeFloatingButton()
{
    m_floatingUpload->adjustSize();
    // On a page of 800 × 600 a button 120 wide lands at 660, 536. adjustSize comes first because
    // the position depends on the button's final width.
    m_floatingUpload->move(width() - m_floatingUpload->width() - 20, height() - m_floatingUpload->height() - 20);
    m_floatingUpload->raise();
}

void VideoManagementPage::loadFirstPage() { m_list->loadFirstPage(); }

void VideoManagementPage::loadNextPage() { m_list->loadNextPage(); }

// The drag.

void VideoManagementPage::startDrag(AdminVideoCard *card)
{
    m_dragFrom = int(m_cards.indexOf(card));
}

// Returns the gap the pointer is in: i means before card i, n after the last card, and n + 1 below
// the middle of a visible loader. Callers must bring n + 1 back into range. A card's middle
// decides: with cards at 4 to 73 and 82 to 151 the middles are 38 and 116, so a y of 100 gives gap
// 1.
int VideoManagementPage::dropGap(QPoint global) const
{
    // Card geometry is relative to the content, so the point is mapped there too; this also
    // accounts for the scroll position.
    const int y = m_content->mapFromGlobal(global).y();
    for (int i = 0; i < m_cards.size(); ++i) {
        const QRect g = m_cards[i]->geometry();
        if (y < g.center().y())
            return i;
    }
    const int n = int(m_cards.size());
    if (m_loader->isVisible() && y >= m_loader->geometry().center().y())
        return n + 1;
    return n;
}

void VideoManagementPage::moveDrag(QPoint global)
{
    if (m_dragFrom < 0 || m_cards.isEmpty())
        return;
    const int gap = std::min(dropGap(global), int(m_cards.size()));
    const int spacing = m_column->spacing();
    // With a spacing of 8, the marker for a gap before a card whose top is 82 starts at 77, inside
    // the free strip from 74 to 81. After a last card with its bottom at 151 it starts at 153.
    // Before the first card, at 4, the result is -1, which std::max below raises to 0.
    const int y = gap < m_cards.size() ? m_cards[gap]->geometry().top() - (spacing + 3) / 2
                                       : m_cards.last()->geometry().bottom() + (spacing - 3) / 2;
    const QRect first = m_cards.first()->geometry();
    m_dropMarker->setGeometry(first.left(), std::max(0, y), first.width(), 3);
    m_dropMarker->show();
    m_dropMarker->raise();
    // Near an edge of the view, the list scrolls on.
    const QPoint inView = m_scroll->viewport()->mapFromGlobal(global);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Each move event scrolls by one step of 24, so a pointer held still does not go on scrolling.
    // In a view 500 high, a y of 10 scrolls up and 480 scrolls down; the scroll bar keeps the
    // value within its range.
    if (inView.y() < 24)
        bar->setValue(bar->value() - 24);
    else if (inView.y() > m_scroll->viewport()->height() - 24)
        bar->setValue(bar->value() + 24);
}

void VideoManagementPage::endDrag(QPoint global)
{
    // The drag state is reset before anything else, so it is cleared on the early return as well.
    const int from = m_dragFrom;
    m_dragFrom = -1;
    m_dropMarker->hide();
    if (from < 0)
        return;
    moveRow(from, dropGap(global));
}

// oldIndex is a row, but newIndex is a gap as dropGap counts it, from 0 to the number of rows. The
// method changes the list's entries and starts the save; it does not touch m_cards itself.
void VideoManagementPage::moveRow(int oldIndex, int newIndex)
{
    const int count = int(m_list->entries().size());
    if (oldIndex < 0 || oldIndex >= count)
        return;
    newIndex = std::clamp(newIndex, 0, count); // past the loader is after the last row
    // Taking the row out shifts the later ones up by one. With 5 rows, row 1 dropped in gap 4 ends
    // at index 3, while row 3 dropped in gap 1 ends at index 1. Gaps 1 and 2 both leave row 1
    // where it is.
    if (oldIndex < newIndex)
        --newIndex;
    if (newIndex == oldIndex)
        return; // dropped where it was: nothing moved, nothing to save
    m_list->moveEntry(oldIndex, newIndex);
    // Collected after the move, so the request carries the vids of all entries in their new order,
    // not just the moved one.
    QList<qint64> vids;
    for (const QJsonObject &row : m_list->entries())
        vids.append(videoRow::vid(row));
    spawn(runReorder(std::move(vids)), QStringLiteral("[admin_video] reorder: "));
}

QCoro::Task<> VideoManagementPage::runReorder(QList<qint64> vids)
{
    QPointer<VideoManagementPage> self(this);
    try {
        co_await adminReorderVideo(socket(), std::move(vids));
    } catch (const std::exception &) {
        // The moved order stays on screen; the next reload shows the server's.
        if (self)
            showLongToast(self, QStringLiteral("排序保存失败"));
    }
}

// The row actions.

void VideoManagementPage::playVideo(int index)
{
    if (index < 0 || index >= m_list->entries().size())
        return;
    // A copy, so that the values do not depend on the list's entries staying as they are.
    const QJsonObject row = m_list->entries()[index];
    const QString title = jsonField::isMissing(row.value(QLatin1String("title"))) ? QStringLiteral("视频") : videoRow::text(row, "title");
    spawn(playVideoById(this, videoRow::text(row, "videoId"), title), QStringLiteral("[admin_video] play: "));
}

void VideoManagementPage::reviewVideo(int index)
{
    if (index < 0 || index >= m_list->entries().size())
        return;
    spawn(runReview(m_list->entries()[index]), QStringLiteral("[admin_video] review: "));
}

// Marks a video as reviewed, but only after the server reports its upload as ready. The row is
// taken by value, so a reload during one of the waits cannot change which video is meant. The two
// messages before the first co_await can use this, since the coroutine runs at once up to that
// point; after it, self is tested first.
QCoro::Task<> VideoManagementPage::runReview(QJsonObject row)
{
    QPointer<VideoManagementPage> self(this);
    const QString videoId = videoRow::text(row, "videoId");
    if (videoId.isEmpty()) {
        showLongToast(this, QStringLiteral("该视频没有VideoId，无法审核"));
        co_return;
    }
    showLongToast(this, QStringLiteral("正在检查视频状态..."));
    try {
        const QJsonObject details = co_await adminGetUploadDetails(socket(), videoId);
        if (!self)
            co_return;
        // A missing field, or one that is not an array, becomes an empty array and ends in the
        // message below.
        const QJsonArray uploads = details.value(QLatin1String("uploadDetails")).toArray();
        if (uploads.isEmpty()) {
            showLongToast(self, QStringLiteral("无法获取视频状态"));
            co_return;
        }
        // Only the first entry's status counts, and it must be exactly "Normal"; with another text
        // the video is not marked and the user sees that status.
        const QString status = jsonField::textForm(uploads.first().toObject().value(QLatin1String("status")));
        if (status != QLatin1String("Normal")) {
            showLongToast(self, QStringLiteral("视频正在服务器上处理 (状态: ") + status + QStringLiteral(")，请等待几分钟再审核"));
            co_return;
        }
        // The whole entry is sent, as in the edit dialog, with the flag set to 1, which is what
        // counts as reviewed. The image address loses its host, so that the relative path is
        // saved.
        const OrderedJson map = OrderedJson()
                                    .add(u"vid", videoRow::vid(row))
                                    .add(u"title", videoRow::text(row, "title"))
                                    .add(u"videoId", videoId)
                                    .add(u"info", videoRow::text(row, "info"))
                                    .add(u"img", stripImageHost(videoRow::text(row, "img")))
                                    .add(u"flag", 1);
        co_await adminAddVideo(socket(), map);
        if (!self)
            co_return;
        showLongToast(self, QStringLiteral("审核成功"));
        self->loadFirstPage();
    } catch (const std::exception &e) {
        if (self)
            showLongToast(self, QStringLiteral("审核失败: ") + withoutExceptionPrefix(errorText(e)));
    }
}

void VideoManagementPage::editVideo(int index)
{
    if (index < 0 || index >= m_list->entries().size())
        return;
    QPointer<VideoManagementPage> self(this);
    // The callback holds a QPointer instead of this, because the save can finish after the page is
    // gone.
    auto *dialog = new VideoEditDialog(this, m_list->entries()[index], [self] {
        if (self)
            self->loadFirstPage();
    });
    dialog->open();
}

void VideoManagementPage::deleteVideo(int index)
{
    if (index < 0 || index >= m_list->entries().size())
        return;
    // The vid is read before the confirmation opens. If the list reloads while the question is on
    // screen, the answer still applies to the video that was chosen.
    spawn(runDelete(videoRow::vid(m_list->entries()[index])), QStringLiteral("[admin_video] delete: "));
}

QCoro::Task<> VideoManagementPage::runDelete(qint64 vid)
{
    QPointer<VideoManagementPage> self(this);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    const ConfirmDialogTexts texts{.title = QStringLiteral("确认删除"),
                                   .text = QStringLiteral("确定删除这个视频吗？"),
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("删除"),
                                   .destructive = true};
    const bool confirmed = co_await confirmDialog(this, texts);
    // The page may have been destroyed while the dialog was open, so self is tested along with the
    // answer.
    if (!self || !confirmed)
        co_return;
    try {
        co_await adminRemoveVideo(socket(), vid);
        // The card is not removed here; it goes when the reloaded first page replaces the cards.
        // After a failure the list stays as it is.
        if (self)
            self->loadFirstPage();
    } catch (const std::exception &e) {
        if (self)
            showLongToast(self, withoutExceptionPrefix(errorText(e)));
    }
}

void VideoManagementPage::openUploadDialog() { openVideoUploadDialog(this); }
