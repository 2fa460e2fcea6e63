/*
 * Shows the connected users in a four-column table fed by an AdminPagedList, which owns the
 * entries and the loading state. The constructor, the refresh button and the retry signal all go
 * through load(). The list answers with two signals: replaced makes fillTable rebuild the rows,
 * and stateChanged makes showState update the title, the button and the state view. The page keeps
 * no copy of the rows, so rows() and loading() read straight from the list.
 */
#include "admin/online/OnlineUsersPage.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "admin/online/OnlineFormats.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Spawn.h"
#include "core/link/ServerRequest.h"
#include "core/link/SocketService.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QCoro::Task<AdminListPage> adminOnlineList(SocketService &socket)
{
    return adminListPage(
        requestOrFail(socket, textRequest(QStringLiteral("AdminOnlineList"), QStringLiteral("{}")), QStringLiteral("请求失败")));
}

OnlineUsersPage::OnlineUsersPage(QWidget *parent) : QWidget(parent)
{
    // One request answers the whole list.
    m_list = new AdminPagedList([](int) { return adminOnlineList(AppContext::instance().get<SocketService>()); }, this);
    // The appended signal has no handler here, because a load brings the whole list and nothing is
    // ever added to it.
    connect(m_list, &AdminPagedList::replaced, this, &OnlineUsersPage::fillTable);
    connect(m_list, &AdminPagedList::stateChanged, this, &OnlineUsersPage::showState);
    setObjectName(QStringLiteral("onlineUsersPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    m_title = adminUi::pageTitle(QStringLiteral("onlineTitle"), bar);
    row->addWidget(m_title);
    row->addStretch();
    m_refresh = adminUi::refreshButton(QStringLiteral("onlineRefresh"), bar);
    connect(m_refresh, &QPushButton::clicked, this, &OnlineUsersPage::load);
    row->addWidget(m_refresh);
    column->addWidget(bar);

    // The column order here must match the order of the cells in fillTable, which fills by
    // position.
    m_table = new QTableWidget(0, 4);
    m_table->setObjectName(QStringLiteral("onlineTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("昵称"), QStringLiteral("手机号"), QStringLiteral("登录时间"), QStringLiteral("在线时长")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Headings start where their cells' texts do.
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setFixedHeight(44);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(adminUi::tableStyleSheet());
    m_body = new AdminStateView(m_table, QStringLiteral("暂无在线用户"), std::nullopt, this);
    connect(m_body, &AdminStateView::retryRequested, this, &OnlineUsersPage::load);
    column->addWidget(m_body, 1);
    // Loading comes last because the handlers connected above use the title, the button, the state
    // view and the table.
    load();
}

void OnlineUsersPage::load()
{
    m_list->loadFirstPage();
}

void OnlineUsersPage::showState()
{
    m_title->setText(QStringLiteral("在线列表 (共%1人)").arg(m_list->totalCount()));
    // A click during a load cannot start another one.
    m_refresh->setEnabled(!m_list->loading());
    m_body->showWholeStateOf(*m_list);
}

void OnlineUsersPage::fillTable()
{
    // Rows beyond the new count are dropped with their items. The remaining rows are reused, since
    // setItem below deletes the item it replaces and takes ownership of the new one.
    m_table->setRowCount(int(m_list->entries().size()));
    for (int r = 0; r < m_list->entries().size(); ++r) {
        const QJsonObject &row = m_list->entries()[r];
        const auto text = [&](const char *key) { return jsonField::textForm(row.value(QLatin1String(key))); };
        // The same order as the headings. An "onlineSeconds" of 7325 ends up as "2小时2分".
        const QStringList cells{text("account"), onlineList::maskPhone(text("phone")), text("loginTime"),
                                formatOnlineDuration(toIntLoose(row.value(QLatin1String("onlineSeconds"))))};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Column 2 is the login time, set smaller and greyer than the rest.
            if (c == 2) {
                item->setFont(Theme::font(12));
                item->setForeground(Theme::textSecondary);
            }
            m_table->setItem(r, c, item);
        }
    }
}

bool OnlineUsersPage::loading() const { return m_list->loading(); }
const QList<QJsonObject> &OnlineUsersPage::rows() const { return m_list->entries(); }
