#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QAbstractScrollArea;

// The paged list of the back office's tables: the first page replaces the
// entries (those shown stay until the reply), the next pages are appended
// while fewer than the total are loaded. The page, hasMore and the filter
// are those of the entries shown: only a load that succeeds changes them, so
// after a failed first page the next one still extends what is shown. A
// reply that belongs to an older load is dropped, and a page without entries
// ends the paging. Scrolled to within 200 px of the end, the next page is
// asked for; with the fill check on, a list that cannot yet scroll by more
// than 200 px keeps asking after each successful load.
class AdminPagedList : public QObject {
    Q_OBJECT
public:
    // What a page is asked with besides its number (a search text, a sort code).
    using Filter = QStringList;
    using Fetch = std::function<QCoro::Task<AdminListPage>(int page, const Filter &filter)>;
    using PageFetch = std::function<QCoro::Task<AdminListPage>(int page)>;
    static constexpr int triggerDistance = 200;

    // A list without a filter.
    AdminPagedList(PageFetch fetch, QObject *parent);
    // readFilter gives the filter of each first page (the search field, the
    // sort); the next pages keep the one of the entries they extend.
    AdminPagedList(Fetch fetch, std::function<Filter()> readFilter, QObject *parent);

    const QList<QJsonObject> &entries() const { return m_entries; }
    const Filter &filter() const { return m_filter; }
    int page() const { return m_page; }
    qint64 totalCount() const { return m_total; }
    bool loading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    // The failure of the last first-page load, its "Exception: " removed.
    const std::optional<QString> &errorText() const { return m_error; }

    void loadFirstPage();
    // Only while no load runs and more entries remain; a failure is silent,
    // so the next trigger asks for the same page again.
    void loadNextPage();

    // The scroll trigger on this list's vertical bar: every change of its
    // position counts, so the list must not shrink when a load ends (a
    // position clamped by it would ask for a failed page again at once, and
    // again after every failure). maxExtent gives the
    // list's real maximum scroll extent (the bar's own range can lag behind a
    // layout); without it the bar's maximum serves.
    void watchScroll(QAbstractScrollArea *list, std::function<int()> maxExtent = {});
    void setFillCheck(bool on) { m_fillCheck = on; }

    // Replaces one entry in place (a count the server answered).
    void setEntry(qsizetype index, const QJsonObject &entry);
    // Moves one entry to another place, both indexes of the list as it is
    // (a drag reorder); emits replaced(). Indexes out of the list do nothing.
    void moveEntry(qsizetype from, qsizetype to);

signals:
    void replaced();
    void appended(qsizetype from, qsizetype count);
    void entryChanged(qsizetype index);
    // loading, the error, the total or hasMore changed.
    void stateChanged();

private:
    QCoro::Task<> load(int page, Filter filter);
    void onScrolled();
    void fillCheck();
    int maxExtent() const;

    Fetch m_fetch;
    std::function<Filter()> m_readFilter;
    QList<QJsonObject> m_entries;
    Filter m_filter;
    int m_page = 1;
    qint64 m_total = 0;
    bool m_loading = false;
    bool m_hasMore = true;
    bool m_fillCheck = false;
    std::optional<QString> m_error;
    quint64 m_generation = 0;
    QPointer<QAbstractScrollArea> m_list;
    std::function<int()> m_maxExtent;
};
