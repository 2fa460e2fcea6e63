#include "admin/managers/ManagerAccountsPage.h"

#include "admin/common/AdminPagedList.h"
#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/managers/ManagerDialog.h"
#include "admin/managers/ManagerPermissions.h"
#include "admin/managers/ManagerRequests.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/ConfirmDialog.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int headerPadding = 12;
constexpr int floatingMargin = 16;

// The text in at most `lines` lines of that width, the last one cut with "…".
QString elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QString out;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString piece = text.mid(line.textStart(), line.textLength());
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            out += QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        out += piece;
    }
    layout.endLayout();
    return out;
}

QLabel *headerCell(const QString &text, QWidget *parent)
{
    return adminUi::plainLabel(text, Theme::font(13), Theme::textSecondary, parent);
}

} // namespace

ManagerAccountsPage::ManagerAccountsPage(QWidget *parent) : QWidget(parent)
{
    // One request answers the whole list.
    m_list = new AdminPagedList([](int) { return fetchManagerList(AppContext::instance().get<SocketService>()); }, this);
    connect(m_list, &AdminPagedList::replaced, this, &ManagerAccountsPage::fillTable);
    connect(m_list, &AdminPagedList::stateChanged, this, &ManagerAccountsPage::showState);
    setObjectName(QStringLiteral("managerAccountsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("managerTable"));
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(headerPadding, 4, headerPadding, 80);
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(10);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_table);
    m_body = new AdminStateView(scroll, QStringLiteral("暂无管理员"), std::nullopt, this);
    connect(m_body, &AdminStateView::retryRequested, this, &ManagerAccountsPage::load);
    column->addWidget(m_body, 1);

    m_floatingAdd = adminUi::iconButton(LineIcon::plus, QStringLiteral("添加管理员"), this);
    m_floatingAdd->setObjectName(QStringLiteral("managerFloatingAdd"));
    m_floatingAdd->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border-radius: 20px;"
                                                " padding: 10px 18px; font-weight: 600; }")
                                     .arg(Theme::accent.name()));
    connect(m_floatingAdd, &QPushButton::clicked, this, [this] { openDialog(); });
    m_floatingAdd->raise();

    load();
}

QWidget *ManagerAccountsPage::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(headerPadding, headerPadding, headerPadding, headerPadding);
    row->setSpacing(0);
    m_title = adminUi::pageTitle(QStringLiteral("managerTitle"), header);
    row->addWidget(m_title, 1);
    m_add = adminUi::iconButton(LineIcon::plus, QStringLiteral("添加管理员"), header);
    m_add->setObjectName(QStringLiteral("managerAddButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { openDialog(); });
    row->addWidget(m_add);
    row->addSpacing(8);
    m_refresh = adminUi::refreshToolButton(QStringLiteral("managerRefresh"), header);
    connect(m_refresh, &QToolButton::clicked, this, &ManagerAccountsPage::load);
    row->addWidget(m_refresh);
    return header;
}

void ManagerAccountsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_floatingAdd->sizeHint();
    m_floatingAdd->setGeometry(width() - size.width() - floatingMargin, height() - size.height() - floatingMargin,
                               size.width(), size.height());
}

void ManagerAccountsPage::load()
{
    m_list->loadFirstPage();
}

void ManagerAccountsPage::showState()
{
    m_title->setText(QStringLiteral("管理员管理 (共%1人)").arg(m_list->totalCount()));
    m_refresh->setEnabled(!m_list->loading());
    m_body->showWholeStateOf(*m_list);
}

void ManagerAccountsPage::fillTable()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList headers{QStringLiteral("ID"), QStringLiteral("账号"), QStringLiteral("权限"), QStringLiteral("操作")};
    for (int c = 0; c < headers.size(); ++c)
        m_grid->addWidget(headerCell(headers[c], m_table), 0, c);

    const QFont permissionFont = Theme::font(12);
    for (int i = 0; i < m_list->entries().size(); ++i) {
        const QJsonObject &entry = m_list->entries()[i];
        const qint64 aid = managerAid(entry);
        const QString account = jsonField::textForm(entry.value(QLatin1String("account")));
        const QString id = QString::number(aid);
        const int r = i + 1;

        m_grid->addWidget(adminUi::plainLabel(id, Theme::font(13), Theme::onAccent, m_table), r, 0);

        auto *accountCell = new QWidget(m_table);
        auto *accountRow = new QHBoxLayout(accountCell);
        accountRow->setContentsMargins(0, 0, 0, 0);
        accountRow->setSpacing(6);
        accountRow->addWidget(adminUi::plainLabel(account, Theme::font(13), Theme::onAccent, accountCell));
        if (aid == 1) {
            QLabel *badge = adminUi::plainLabel(QStringLiteral("超管"), Theme::font(10), Theme::accent, accountCell);
            badge->setObjectName(QStringLiteral("managerBadge_") + id);
            badge->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(33, 150, 243, 40); border-radius: 4px;"
                                                " padding: 1px 5px; }"));
            accountRow->addWidget(badge);
        }
        accountRow->addStretch();
        m_grid->addWidget(accountCell, r, 1);

        const QString summary = permissionSummary(managerQx(entry));
        QLabel *permissions = adminUi::plainLabel(elideToLines(summary, permissionFont, permissionWidth, 2), permissionFont,
                                                  Theme::textSecondary, m_table);
        permissions->setObjectName(QStringLiteral("managerPermissions_") + id);
        permissions->setWordWrap(true);
        permissions->setFixedWidth(permissionWidth);
        permissions->setToolTip(QString());
        m_grid->addWidget(permissions, r, 2);

        auto *actions = new QWidget(m_table);
        auto *actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        QPushButton *edit = adminUi::textButton(QStringLiteral("编辑"), actions);
        edit->setObjectName(QStringLiteral("managerEdit_") + id);
        connect(edit, &QPushButton::clicked, this, [this, entry] { openDialog(entry); });
        actionRow->addWidget(edit);
        if (aid != 1) {
            QPushButton *remove = adminUi::textButton(QStringLiteral("删除"), actions, Theme::error);
            remove->setObjectName(QStringLiteral("managerDelete_") + id);
            connect(remove, &QPushButton::clicked, this, [this, aid, account] {
                spawn(confirmDelete(aid, account), QStringLiteral("[admin] manager delete: "));
            });
            actionRow->addWidget(remove);
        }
        actionRow->addStretch();
        m_grid->addWidget(actions, r, 3);
    }
    m_grid->setColumnStretch(3, 1);
    m_grid->setRowStretch(int(m_list->entries().size()) + 1, 1);
}

ManagerDialog *ManagerAccountsPage::openDialog(std::optional<QJsonObject> entry)
{
    QPointer<ManagerAccountsPage> self(this);
    m_dialog = new ManagerDialog(this, std::move(entry), [self] {
        if (self)
            self->load();
    });
    m_dialog->open();
    return m_dialog;
}

QCoro::Task<> ManagerAccountsPage::confirmDelete(qint64 aid, QString account)
{
    QPointer<ManagerAccountsPage> self(this);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    const ConfirmDialogTexts texts{.title = QStringLiteral("确认删除"),
                                   .text = QStringLiteral("确定删除管理员「%1」吗？").arg(account),
                                   .confirmLabel = QStringLiteral("删除"),
                                   .destructive = true};
    const bool confirmed = co_await confirmDialog(this, texts);
    if (!self || !confirmed)
        co_return;
    co_await deleteManager(aid);
}

QCoro::Task<> ManagerAccountsPage::deleteManager(qint64 aid)
{
    if (aid == 1) {
        showLongToast(this, QStringLiteral("超级管理员不可删除"));
        co_return;
    }
    QPointer<ManagerAccountsPage> self(this);
    try {
        co_await removeManager(AppContext::instance().get<SocketService>(), aid);
    } catch (const std::exception &e) {
        showLongToast(self, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    if (self)
        load();
}

template<typename T>
T *ManagerAccountsPage::rowChild(const QString &name, qint64 aid) const
{
    return m_table->findChild<T *>(name + QString::number(aid));
}

QPushButton *ManagerAccountsPage::editButton(qint64 aid) const { return rowChild<QPushButton>(QStringLiteral("managerEdit_"), aid); }

QPushButton *ManagerAccountsPage::deleteButton(qint64 aid) const
{
    return rowChild<QPushButton>(QStringLiteral("managerDelete_"), aid);
}

QLabel *ManagerAccountsPage::superBadge(qint64 aid) const { return rowChild<QLabel>(QStringLiteral("managerBadge_"), aid); }

QLabel *ManagerAccountsPage::permissionLabel(qint64 aid) const
{
    return rowChild<QLabel>(QStringLiteral("managerPermissions_"), aid);
}

bool ManagerAccountsPage::loading() const { return m_list->loading(); }
const QList<QJsonObject> &ManagerAccountsPage::managers() const { return m_list->entries(); }
