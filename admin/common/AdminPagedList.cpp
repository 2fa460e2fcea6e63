/*
 * Loads numbered pages through a fetch function and joins their entries into one list that views
 * follow by signals. Both public loads raise m_loading and spawn load(), which awaits the reply,
 * drops it if m_generation has moved on, and else updates the members before it emits. Scrolling
 * and the fill check lead back to loadNextPage(), whose guard keeps two next pages from running at
 * once.
 */
#include "admin/common/AdminPagedList.h"

#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/Spawn.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

AdminPagedList::AdminPagedList(PageFetch fetch, QObject *parent)
    : AdminPagedList([fetch = std::move(fetch)](int page, const Filter &) { return fetch(page); }, {}, parent)
{
}

AdminPagedList::AdminPagedList(Fetch fetch, std::function<Filter()> readFilter, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_readFilter(std::move(readFilter))
{
}

void AdminPagedList::loadFirstPage()
{
    // m_loading is not checked: a reload may start while another load runs, and load() then drops
    // the older reply.
    m_loading = true;
    m_error.reset();
    emit stateChanged();
    const Filter filter = m_readFilter ? m_readFilter() : Filter();
    spawn(load(1, filter), QStringLiteral("[admin] list load: "));
}

void AdminPagedList::loadNextPage()
{
    if (m_loading || !m_hasMore)
        return;
    m_loading = true;
    emit stateChanged();
    spawn(load(m_page + 1, m_filter), QStringLiteral("[admin] list load: "));
}

// The filter comes by value: the coroutine's own copy outlives the co_await, where a reference to
// the caller's local could dangle.
QCoro::Task<> AdminPagedList::load(int page, Filter filter)
{
    const quint64 generation = ++m_generation;
    // The object can be deleted during the await or by a slot of the signals below, so self is
    // tested before members are used again.
    QPointer<AdminPagedList> self(this);
    std::optional<AdminListPage> result;
    QString failure;
    try {
        result = co_await m_fetch(page, filter);
    } catch (const std::exception &e) {
        failure = withoutExceptionPrefix(::errorText(e));
    }
    // A newer load has started since: its reply is the one that counts.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (!result) {
        // The entries shown stay, and so do their page, hasMore and filter.
        if (page == 1)
            m_error = failure;
        emit stateChanged();
        co_return;
    }
    // All of the state first: the views' updates can scroll and so ask for more.
    const qsizetype from = page == 1 ? 0 : m_entries.size();
    if (page == 1)
        m_entries = result->list;
    else
        m_entries.append(result->list);
    m_page = page;
    m_filter = std::move(filter);
    m_total = result->totalCount;
    // With a total of 45 and 20 a page, 40 entries after page 2 leave more to load, 45 after page
    // 3 do not.
    m_hasMore = !result->list.isEmpty() && m_entries.size() < m_total;
    if (page == 1)
        emit replaced();
    else if (!result->list.isEmpty())
        emit appended(from, result->list.size());
    // A slot may have started the next load by scrolling; that one reports its own state.
    if (!self || generation != m_generation)
        co_return;
    emit stateChanged();
    // Run from the event loop, so that views can lay out the new entries before their extent is
    // measured.
    if (m_fillCheck)
        QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("[admin] list fill check: "), [this] { fillCheck(); }); });
}

void AdminPagedList::watchScroll(QAbstractScrollArea *list, std::function<int()> maxExtent)
{
    if (m_list)
        disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
    m_list = list;
    m_maxExtent = std::move(maxExtent);
    if (!list)
        return;
    QScrollBar *bar = list->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { onScrolled(); });
}

int AdminPagedList::maxExtent() const
{
    if (m_maxExtent)
        return m_maxExtent();
    return m_list ? m_list->verticalScrollBar()->maximum() : 0;
}

void AdminPagedList::onScrolled()
{
    if (!m_list || m_loading || !m_hasMore)
        return;
    // With an extent of 1000, position 800 asks for a page and 799 does not.
    if (m_list->verticalScrollBar()->value() >= maxExtent() - triggerDistance)
        loadNextPage();
}

void AdminPagedList::fillCheck()
{
    if (!m_list || !m_list->isVisible())
        return;
    if (m_hasMore && !m_loading && maxExtent() <= triggerDistance)
        loadNextPage();
}

void AdminPagedList::setEntry(qsizetype index, const QJsonObject &entry)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index] = entry;
    emit entryChanged(index);
}

void AdminPagedList::moveEntry(qsizetype from, qsizetype to)
{
    if (from < 0 || from >= m_entries.size() || to < 0 || to >= m_entries.size() || from == to)
        return;
    m_entries.move(from, to);
    emit replaced();
}
