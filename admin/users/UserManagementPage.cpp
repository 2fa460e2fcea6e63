#include "admin/users/UserManagementPage.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "admin/users/UserEditLogPage.h"
#include "admin/users/UserEditor.h"
#include "admin/users/UserRequests.h"
#include "admin/users/UserTableModel.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

UserManagementPage::UserManagementPage(QWidget *parent)
    : QWidget(parent),
      m_list(new AdminPagedList(
          // The filter: the search text, which searches both the phone and the nickname, then the sort code.
          [](int page, const AdminPagedList::Filter &filter) {
              return adminPersonList(AppContext::instance().get<SocketService>(), page, filter.value(0), filter.value(0),
                                     filter.value(1));
          },
          [this] { return AdminPagedList::Filter{m_search->text().trimmed(), personSortCode(m_sortKey, m_ascending)}; },
          this)),
      m_model(new UserTableModel(this))
{
    setObjectName(QStringLiteral("userManagementPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    m_body = new AdminStateView(buildTable(), QStringLiteral("暂无用户"), std::nullopt, this);
    connect(m_body, &AdminStateView::retryRequested, this, &UserManagementPage::loadFirstPage);
    column->addWidget(m_body, 1);

    connect(m_list, &AdminPagedList::replaced, this, [this] {
        m_model->replaceRows(m_list->entries());
        addRowActions(0, int(m_list->entries().size()));
        placeFooter();
        m_table->scrollToTop();
    });
    connect(m_list, &AdminPagedList::appended, this, [this](qsizetype from, qsizetype count) {
        m_model->appendRows(m_list->entries().mid(from, count));
        addRowActions(int(from), int(count));
        placeFooter();
    });
    connect(m_list, &AdminPagedList::stateChanged, this, &UserManagementPage::updateState);
    m_list->setFillCheck(true);
    m_list->watchScroll(m_table, [this] { return m_table->verticalHeader()->length() - m_table->viewport()->height(); });
    placeFooter();
    loadFirstPage();
}

QWidget *UserManagementPage::buildTopBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    m_title = adminUi::pageTitle(QStringLiteral("userTitle"), bar);
    row->addWidget(m_title);
    row->addSpacing(8);
    m_search = adminUi::searchField(QStringLiteral("userSearch"), QStringLiteral("搜索手机号/昵称"), searchWidth, bar);
    // Submitting always asks again, even while a load runs.
    connect(m_search, &QLineEdit::returnPressed, this, &UserManagementPage::loadFirstPage);
    row->addWidget(m_search);
    m_searchButton = adminUi::iconButton(LineIcon::search, QStringLiteral("搜索"), bar);
    m_searchButton->setObjectName(QStringLiteral("userSearchButton"));
    connect(m_searchButton, &QPushButton::clicked, this, &UserManagementPage::loadFirstPage);
    row->addWidget(m_searchButton);
    row->addStretch();
    m_refresh = adminUi::refreshButton(QStringLiteral("userRefreshButton"), bar);
    connect(m_refresh, &QPushButton::clicked, this, &UserManagementPage::loadFirstPage);
    row->addWidget(m_refresh);
    return bar;
}

QWidget *UserManagementPage::buildTable()
{
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("userTable"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSortingEnabled(false);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setWordWrap(false);
    m_table->setStyleSheet(adminUi::tableStyleSheet());
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView *header = m_table->horizontalHeader();
    header->setFixedHeight(headerHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    for (int c = 0; c < UserTableModel::columnTotal; ++c)
        header->resizeSection(c, UserTableModel::widths[c]);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (const std::optional<QString> key = UserTableModel::sortKeyOf(section))
            changeSort(*key);
    });
    // Exactly as wide as its columns, plus the vertical bar beside them.
    m_table->setFixedWidth(UserTableModel::tableWidth + m_table->verticalScrollBar()->sizeHint().width());

    // The table scrolls sideways as a whole when the page is narrower.
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_table);
    row->addStretch();
    auto *sideways = new QScrollArea;
    sideways->setObjectName(QStringLiteral("userTableScroll"));
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setWidget(holder);
    holder->setMinimumWidth(m_table->width());
    return sideways;
}

void UserManagementPage::addRowActions(int from, int count)
{
    for (int r = from; r < from + count; ++r) {
        auto *cell = new QWidget;
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(0);
        QPushButton *edit = adminUi::textButton(QStringLiteral("编辑"), cell);
        QPushButton *history = adminUi::textButton(QStringLiteral("历史"), cell);
        // The row of a button is read when it is pressed: rows move only by a reset.
        connect(edit, &QPushButton::clicked, this, [this, r] { editRow(r); });
        connect(history, &QPushButton::clicked, this, [this, r] { showHistory(r); });
        row->addWidget(edit);
        row->addWidget(history);
        row->addStretch();
        m_table->setIndexWidget(m_model->index(r, UserTableModel::actionsColumn), cell);
    }
}

void UserManagementPage::placeFooter()
{
    const int footer = m_model->footerRow();
    m_table->clearSpans();
    m_table->setSpan(footer, 0, 1, UserTableModel::columnTotal);
    if (!m_footer || m_table->indexWidget(m_model->index(footer, 0)) != m_footer) {
        auto *widget = new QWidget;
        auto *row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        m_footerSpinner = new ProgressSpinner(20, Theme::accent, widget);
        m_footerText = adminUi::plainLabel(QString(), Theme::font(13), Theme::textSecondary, widget);
        row->addStretch();
        row->addWidget(m_footerSpinner);
        row->addWidget(m_footerText);
        row->addStretch();
        m_footer = widget;
        m_table->setIndexWidget(m_model->index(footer, 0), widget);
    }
    updateState();
}

void UserManagementPage::updateState()
{
    const bool loading = m_list->loading();
    m_title->setText(QStringLiteral("用户管理 (共%1人)").arg(m_list->totalCount()));
    m_searchButton->setEnabled(!loading);
    m_refresh->setEnabled(!loading);
    m_body->showStateOf(*m_list);

    if (!m_footer)
        return;
    const int footer = m_model->footerRow();
    const bool allLoaded = !loading && !m_list->hasMore();
    m_footerSpinner->setVisible(loading);
    m_footerText->setVisible(allLoaded);
    m_footerText->setText(allLoaded ? QStringLiteral("已加载全部 %1 位用户").arg(m_list->totalCount()) : QString());
    // One height in every state: a row that folded away when a failed page
    // ends would move the position and so ask for that page again at once.
    m_table->setRowHeight(footer, rowHeight);
}

QString UserManagementPage::footerText() const
{
    return m_footerText && m_footerText->isVisibleTo(m_footer) ? m_footerText->text() : QString();
}

bool UserManagementPage::footerShowsSpinner() const
{
    return m_footerSpinner && m_footerSpinner->isVisibleTo(m_footer);
}

QPushButton *UserManagementPage::rowButton(int row, const QString &label) const
{
    QWidget *cell = m_table->indexWidget(m_model->index(row, UserTableModel::actionsColumn));
    if (!cell)
        return nullptr;
    for (QPushButton *button : cell->findChildren<QPushButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

void UserManagementPage::loadFirstPage() { m_list->loadFirstPage(); }

void UserManagementPage::loadNextPage() { m_list->loadNextPage(); }

void UserManagementPage::changeSort(const QString &key)
{
    if (m_sortKey != key) {
        m_sortKey = key;
        m_ascending = false;
    } else if (!m_ascending) {
        m_ascending = true;
    } else {
        m_sortKey.reset();
        m_ascending = false;
    }
    m_model->setSort(m_sortKey, m_ascending);
    loadFirstPage();
}

void UserManagementPage::editRow(int row)
{
    if (row < 0 || row >= m_model->rows().size())
        return;
    QPointer<UserManagementPage> self(this);
    spawn(openUserEditor(this, m_model->rows()[row],
                         [self] {
                             if (self)
                                 self->loadFirstPage();
                         }),
          QStringLiteral("[admin] user editor: "));
}

void UserManagementPage::showHistory(int row)
{
    if (row < 0 || row >= m_model->rows().size())
        return;
    const qint64 personId = toIntLoose(m_model->rows()[row].value(QLatin1String("personId")));
    if (personId <= 0)
        return;
    AppContext::instance().get<Router>().pushPage(new UserEditLogPage(personId));
}
