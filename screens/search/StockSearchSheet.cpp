/*
 * Runs the stock search panel of a bottom sheet: typed text waits for a pause, is searched, and
 * the picked stock goes to the caller's callback. Four pages share m_body, and showBody chooses
 * among them from m_loading, m_searched, m_results and m_hotStocks, so code that changes these
 * calls it afterwards. m_searchSerial tells which search may still write its answer. m_closed is
 * never reset and makes late replies, picks and watchlist changes do nothing. fillList rebuilds
 * the rows as a whole, for new data and for changed marks alike.
 */
#include "screens/search/StockSearchSheet.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/ui/BottomSheet.h"
#include "core/ui/EmptyState.h"
#include "core/base/Log.h"
#include "core/ui/ProgressSpinner.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/ui/Theme.h"
#include "core/base/Timings.h"
#include "core/ui/LineIcon.h"
#include "screens/search/StockSearch.h"
#include "screens/search/StockSearchRow.h"
#include "screens/home/WatchlistNotifier.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int sidePadding = 16;
constexpr int buttonIconSize = 20;
constexpr int spinnerSize = 32;

QToolButton *iconButton(const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(buttonIconSize, buttonIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px; }"));
    return button;
}

WatchlistNotifier &watchlist()
{
    return AppContext::instance().get<WatchlistNotifier>();
}
} // namespace

StockSearchSheet *StockSearchSheet::open(QWidget *context, PickCallback onPick)
{
    if (!context)
        return nullptr;
    auto *sheet = new BottomSheet(context, cornerRadius);
    sheet->setDraggableExtent({.initial = initialHeight, .min = minHeight, .max = maxHeight});
    auto *panel = new StockSearchSheet(std::move(onPick));
    sheet->setContent(panel);
    sheet->addDragArea(panel->header());
    // When the overlay closes without closePanel having been called, this still marks the panel
    // closed and stops the waiting search.
    connect(sheet, &WindowOverlay::closed, panel, &StockSearchSheet::closePanel);
    sheet->open();
    panel->keywordField()->setFocus();
    return panel;
}

// m_header, m_field and m_body serve as parents of later members, so they must be declared ahead
// of those: initialisation follows declaration order, not the order written here.
StockSearchSheet::StockSearchSheet(PickCallback onPick, QWidget *parent)
    : QWidget(parent),
      m_onPick(std::move(onPick)),
      m_header(new QWidget(this)),
      m_closeButton(iconButton(lineIcon(LineIcon::close, Theme::textSecondary), m_header)),
      m_field(new QLineEdit(this)),
      m_clear(iconButton(lineIcon(LineIcon::clearFilled, Theme::textDim), m_field)),
      m_body(new QStackedWidget(this)),
      m_spinnerPage(new QWidget(m_body)),
      m_hotEmpty(new EmptyState(lineIcon(LineIcon::trending, Theme::textDim),
                                QStringLiteral("输入关键词搜索\n或稍后加载热门股票"), m_body)),
      m_notFound(new EmptyState(lineIcon(LineIcon::searchOff, Theme::textDim),
                                QStringLiteral("未找到相关股票\n请检查代码或名称"), m_body)),
      m_list(new QScrollArea(m_body)),
      m_debounce(new QTimer(this))
{
    auto *title = new QLabel(QStringLiteral("搜索股票"), m_header);
    title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(title, Theme::TextRole::titleLarge);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(sidePadding, 0, sidePadding - 4, 8);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(m_closeButton);
    connect(m_closeButton, &QToolButton::clicked, this, &StockSearchSheet::closePanel);

    m_field->setPlaceholderText(QStringLiteral("输入股票代码或名称 (如 603121 / 贵州茅台)"));
    m_field->setFont(Theme::font(Theme::TextRole::bodyLarge));
    m_field->addAction(lineIcon(LineIcon::search, Theme::textSecondary), QLineEdit::LeadingPosition);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border-radius: 12px; padding: 8px 6px; }"));
    auto *inside = new QHBoxLayout(m_field);
    inside->setContentsMargins(0, 0, 8, 0);
    inside->addStretch();
    inside->addWidget(m_clear);
    // Keeps long text from running under the clear button, which lies inside the field: a button
    // 24 wide reserves 32, its width plus the layout's right margin of 8.
    m_field->setTextMargins(0, 0, m_clear->sizeHint().width() + 8, 0);
    m_clear->hide();
    connect(m_clear, &QToolButton::clicked, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &StockSearchSheet::onKeywordChanged);

    auto *spinnerColumn = new QVBoxLayout(m_spinnerPage);
    spinnerColumn->addWidget(new ProgressSpinner(spinnerSize, Theme::accent, m_spinnerPage), 0, Qt::AlignCenter);

    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    // Each page has to be in the stack before showBody can make it current.
    for (QWidget *page : {m_spinnerPage, static_cast<QWidget *>(m_hotEmpty), static_cast<QWidget *>(m_notFound),
                          static_cast<QWidget *>(m_list)})
        m_body->addWidget(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_header);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    fieldRow->addWidget(m_field);
    column->addLayout(fieldRow);
    column->addWidget(m_body, 1);

    // One pause gives one search; onKeywordChanged restarts the timer with each edit that leaves a
    // keyword.
    m_debounce->setSingleShot(true);
    connect(m_debounce, &QTimer::timeout, this, [this] {
        // The keyword is read when the pause ends, so the search gets the latest text.
        spawn(search(m_field->text().trimmed()), QStringLiteral("[search] "));
    });
    connect(&watchlist(), &WatchlistNotifier::changed, this, &StockSearchSheet::onWatchlistChanged);

    // No hot stocks are there yet, so this first call shows the hint page until loadHotStocks
    // delivers.
    showBody();
    // After the first frame, like every screen's first load.
    QTimer::singleShot(0, this, [this] { spawn(loadHotStocks(), QStringLiteral("[search] hot stocks: ")); });
}

void StockSearchSheet::closePanel()
{
    if (m_closed)
        return;
    // Set before dismiss, because the sheet's closed signal leads back into this method; the
    // second call then returns at the top.
    m_closed = true;
    m_debounce->stop();
    if (BottomSheet *sheet = BottomSheet::enclosing(this))
        sheet->dismiss();
    else
        hide();
}

void StockSearchSheet::onKeywordChanged(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    m_debounce->stop();
    // Blanks count as no keyword, though they still show the clear button: typing three spaces
    // brings the hot stocks back with the button visible.
    if (!text.trimmed().isEmpty()) {
        m_debounce->start(Timings::current().searchDebounce);
        return;
    }
    // A search still under way loses the body to the hot stocks.
    ++m_searchSerial;
    // The raised serial makes a running search return without clearing this flag, so it is cleared
    // here; otherwise the spinner would stay.
    m_loading = false;
    m_results.clear();
    m_searched = false;
    showBody();
}

QCoro::Task<> StockSearchSheet::loadHotStocks()
{
    QPointer<StockSearchSheet> self(this);
    QList<HotStock> hot;
    try {
        hot = co_await stockSearch::getHotStocks(AppContext::instance().get<SocketService>());
    } catch (const std::exception &) {
        co_return; // the list stays empty
    }
    // The panel may have been destroyed or closed during the await, so self comes first and
    // members are used only after it.
    if (!self || self->m_closed)
        co_return;
    m_hotStocks = std::move(hot);
    // If a search is on, its page stays; the hot stocks wait in m_hotStocks until the field is
    // emptied.
    showBody();
}

QCoro::Task<> StockSearchSheet::search(QString keyword)
{
    QPointer<StockSearchSheet> self(this);
    // If search 4 is still waiting when search 5 starts, 4 later finds 5 in m_searchSerial and
    // leaves the body alone.
    const quint64 serial = ++m_searchSerial;
    m_loading = true;
    m_searched = true;
    showBody();
    QList<StockRef> found;
    try {
        found = co_await stockSearch::searchStock(AppContext::instance().get<SocketService>(), keyword);
    } catch (const std::exception &) {
        // shown as no results
    }
    if (!self || self->m_closed || serial != m_searchSerial)
        co_return; // closed, or a newer search owns the body
    if (m_field->text().trimmed() != keyword) {
        // The keyword changed meanwhile: its answer would be stale. A search
        // for the new keyword may still be waiting for the pause.
        m_loading = m_debounce->isActive();
        // m_results still holds the previous answer here; while the pause runs, the spinner page
        // hides it.
        showBody();
        co_return;
    }
    m_results = std::move(found);
    m_loading = false;
    showBody();
}

void StockSearchSheet::pick(const StockRef &stock)
{
    if (m_closed)
        return;
    // The callback runs from a local copy and after the panel is closed, so it does not depend on
    // the panel living on and may open something else in its place.
    const PickCallback onPick = m_onPick;
    closePanel();
    if (!onPick)
        return;
    try {
        // An exception must not escape into Qt's signal delivery, so it ends in the log.
        onPick(stock);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[search] pick: ") + errorText(e));
    }
}

void StockSearchSheet::showBody()
{
    if (m_closed)
        return;
    // The order of the tests is their priority. Loading hides older results, and once a search was
    // made the hot stocks no longer count: with 15 of them loaded and no match found, the
    // not-found page is shown.
    if (m_loading)
        m_body->setCurrentWidget(m_spinnerPage);
    else if (!m_searched && m_hotStocks.isEmpty())
        m_body->setCurrentWidget(m_hotEmpty);
    else if (m_searched && m_results.isEmpty())
        m_body->setCurrentWidget(m_notFound);
    else {
        fillList();
        m_body->setCurrentWidget(m_list);
    }
}

// Replaces the list's whole content with either the hot stocks under their heading or the search
// results, asking the watchlist afresh for each row's mark.
void StockSearchSheet::fillList()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, sidePadding);
    column->setSpacing(0);
    m_hotHeading = nullptr;
    // m_rows and m_rowCodes run in parallel: entry i of one belongs to entry i of the other.
    // onWatchlistChanged relies on this, so they are cleared and appended together.
    m_rows.clear();
    m_rowCodes.clear();
    const WatchlistNotifier &list = watchlist();
    if (!m_searched) {
        m_hotHeading = new QLabel(QStringLiteral("热门股票"), content);
        m_hotHeading->setTextFormat(Qt::PlainText);
        m_hotHeading->setContentsMargins(sidePadding, 4, sidePadding, 4);
        Theme::applyText(m_hotHeading, Theme::font(14, QFont::DemiBold), Theme::textSecondary);
        column->addWidget(m_hotHeading);
        for (const HotStock &stock : m_hotStocks) {
            auto *row = StockSearchRow::forHotStock(stock, list.containsCode(stock.code), content);
            m_rows.append(row);
            m_rowCodes.append(stock.code);
            // The stock is captured by value, since m_hotStocks can be replaced while the row
            // still exists. The market stays empty because any prefix is already part of the code.
            connect(row, &StockSearchRow::picked, this,
                    [this, stock] { pick(StockRef{.market = QString(), .code = stock.code, .name = stock.name}); });
            column->addWidget(row);
        }
    } else {
        for (const StockRef &stock : m_results) {
            // Results are looked up by market and code joined, such as "sh603121", and the same
            // string goes into m_rowCodes for later comparison.
            auto *row = StockSearchRow::forResult(stock, list.containsCode(stock.market + stock.code), content);
            m_rows.append(row);
            m_rowCodes.append(stock.market + stock.code);
            connect(row, &StockSearchRow::picked, this, [this, stock] { pick(stock); });
            column->addWidget(row);
        }
    }
    column->addStretch();
    // takeWidget gives the old content back to the caller, which must then delete it. Deferring
    // that lets the old rows outlive any handler of theirs still on the stack.
    if (QWidget *old = m_list->takeWidget())
        old->deleteLater();
    m_list->setWidget(content);
    content->setAutoFillBackground(false); // the scroll area turns it on; the panel's colour shows through
}

// Skipping the update while another page is shown loses nothing, because showBody calls fillList
// before it shows the list again.
void StockSearchSheet::onWatchlistChanged()
{
    // Quote refreshes change the watchlist every few seconds: rebuild the
    // rows only when a subscribed mark changes, and keep the scroll place.
    if (m_closed || m_body->currentWidget() != m_list)
        return;
    const WatchlistNotifier &list = watchlist();
    bool marksChanged = false;
    // Compares the mark each row was built with to the watchlist's present answer and stops at the
    // first difference.
    for (qsizetype i = 0; i < m_rows.size() && !marksChanged; ++i)
        marksChanged = m_rows[i] && m_rows[i]->subscribed() != list.containsCode(m_rowCodes[i]);
    if (!marksChanged)
        return;
    // Read before fillList, since exchanging the content loses the scroll position.
    const int scrolled = m_list->verticalScrollBar()->value();
    fillList();
    // Gives the new content its full height now; otherwise the scroll bar could still have a
    // shorter range and cut the restored value down.
    m_list->widget()->adjustSize();
    m_list->verticalScrollBar()->setValue(scrolled);
}

bool StockSearchSheet::showsSpinner() const
{
    return m_body->currentWidget() == m_spinnerPage;
}

bool StockSearchSheet::showsHotHeading() const
{
    // The page is tested too, because m_hotHeading stays set while the list is hidden behind
    // another page.
    return m_body->currentWidget() == m_list && m_hotHeading;
}

EmptyState *StockSearchSheet::shownEmptyState() const
{
    // The cast gives null for the spinner and the list, so only the two empty pages are answered.
    return qobject_cast<EmptyState *>(m_body->currentWidget());
}

QList<StockSearchRow *> StockSearchSheet::shownRows() const
{
    if (m_body->currentWidget() != m_list || !m_list->widget())
        return {};
    // Searches the current content only, so rows of a replaced list that still await deletion are
    // not included.
    return m_list->widget()->findChildren<StockSearchRow *>(Qt::FindDirectChildrenOnly);
}
