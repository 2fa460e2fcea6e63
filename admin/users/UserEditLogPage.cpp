/*
 * Shows the recorded changes of one user as a column of cards. Every reload goes through load(),
 * which switches to the loading state and starts runLoad(); that stores either the entries or an
 * error text, and showState() derives the view from those fields. A generation counter lets the
 * latest request win when several overlap. The cards are rebuilt from m_entries only after a
 * successful answer.
 */
#include "admin/users/UserEditLogPage.h"

#include "admin/common/AdminStateView.h"
#include "admin/common/AdminWidgets.h"
#include "admin/users/UserRequests.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/PullToRefresh.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString valueText(const QJsonObject &entry, const char *key) { return jsonField::textForm(entry.value(QLatin1String(key))); }

QString entryLabel(const QJsonObject &entry)
{
    // The readable label wins; an entry without one is headed by its raw field name.
    const QString label = valueText(entry, "fieldLabel");
    return label.isEmpty() ? valueText(entry, "field") : label;
}

// An old or new value; an empty one shows as "(空)", never struck through.
QLabel *valueLabel(const QString &value, bool isOld, QWidget *parent)
{
    // Emptiness also decides the colour: the accent is kept for a new value that has text, while
    // "(空)" is grey on either side.
    const bool empty = value.isEmpty();
    QFont font = Theme::font(13, isOld ? QFont::Normal : QFont::DemiBold);
    font.setStrikeOut(isOld && !empty);
    QLabel *label = adminUi::plainLabel(empty ? QStringLiteral("(空)") : value, font,
                                        isOld || empty ? Theme::textSecondary : Theme::accent, parent);
    label->setObjectName(isOld ? QStringLiteral("editLogOld") : QStringLiteral("editLogNew"));
    label->setWordWrap(true);
    return label;
}

QWidget *entryCard(const QJsonObject &entry, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("editLogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the background and rounding don't spread to the labels
    // inside it. The strip below does the same.
    card->setStyleSheet(QStringLiteral("#editLogCard { background-color: %1; border-radius: 12px; }").arg(Theme::card.name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    QLabel *label = adminUi::plainLabel(entryLabel(entry), Theme::font(14, QFont::DemiBold), Theme::onAccent, card);
    label->setObjectName(QStringLiteral("editLogLabel"));
    top->addWidget(label, 1);
    top->addWidget(adminUi::plainLabel(valueText(entry, "createDate"), Theme::font(12), Theme::textSecondary, card));
    column->addLayout(top);

    auto *strip = new QWidget(card);
    strip->setObjectName(QStringLiteral("editLogStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#editLogStrip { background-color: rgba(33, 150, 243, 25); border-radius: 6px; }"));
    auto *change = new QHBoxLayout(strip);
    change->setContentsMargins(10, 6, 10, 6);
    change->setSpacing(10);
    change->addWidget(valueLabel(valueText(entry, "oldValue"), true, strip));
    change->addWidget(adminUi::plainLabel(QStringLiteral("→"), Theme::font(14), Theme::textSecondary, strip));
    change->addWidget(valueLabel(valueText(entry, "newValue"), false, strip));
    change->addStretch();
    column->addWidget(strip);

    // An entry without an operator account gets no operator row at all, rather than a prefix with
    // nothing after it.
    const QString admin = valueText(entry, "adminAccount");
    if (!admin.isEmpty()) {
        auto *who = new QHBoxLayout;
        who->setSpacing(4);
        who->addWidget(lineIconLabel(LineIcon::person, Theme::textSecondary, 14, card));
        QLabel *text = adminUi::plainLabel(QStringLiteral("操作人: ") + admin, Theme::font(12), Theme::textSecondary, card);
        text->setObjectName(QStringLiteral("editLogOperator"));
        who->addWidget(text);
        who->addStretch();
        column->addLayout(who);
    }
    return card;
}

} // namespace

UserEditLogPage::UserEditLogPage(qint64 personId, QWidget *parent) : QWidget(parent), m_personId(personId)
{
    setObjectName(QStringLiteral("userEditLogPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    m_cardsHolder = new QWidget;
    m_cards = new QVBoxLayout(m_cardsHolder);
    m_cards->setContentsMargins(16, 12, 16, 16);
    m_cards->setSpacing(10);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the holder, and the holder owns the cards.
    m_scroll->setWidget(m_cardsHolder);
    // Pulled down past its top, the list reloads; pulled up past its end, nothing.
    connect(new PullToRefresh(m_scroll), &PullToRefresh::pulled, this, [this] {
        // A pull during a running load is dropped. The refresh button and retry call load()
        // directly, so they start a newer request that supersedes the running one.
        if (!m_loading)
            load();
    });

    m_body = new AdminStateView(m_scroll, QStringLiteral("暂无编辑记录"), LineIcon::history, this);
    connect(m_body, &AdminStateView::retryRequested, this, &UserEditLogPage::load);
    column->addWidget(m_body, 1);
    // Must stay last: load() calls showState() at once, and that needs m_body.
    load();
}

QWidget *UserEditLogPage::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("editLogAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    m_back = adminUi::iconToolButton(LineIcon::back, QStringLiteral("返回"), bar);
    m_back->setObjectName(QStringLiteral("editLogBack"));
    connect(m_back, &QToolButton::clicked, this, [] { AppContext::instance().get<Router>().pop(); });
    row->addWidget(m_back);
    row->addSpacing(8);
    row->addWidget(adminUi::plainLabel(QStringLiteral("编辑历史"), Theme::font(Theme::TextRole::titleLarge), Theme::onAccent, bar),
                   1);
    m_refresh = adminUi::refreshButton(QStringLiteral("editLogRefresh"), bar);
    connect(m_refresh, &QPushButton::clicked, this, &UserEditLogPage::load);
    row->addWidget(m_refresh);
    return bar;
}

// Entries from an earlier load are kept while the new one runs and also if it fails; they are just
// not on view, because showState() puts loading and errors first.
void UserEditLogPage::load()
{
    m_loading = true;
    m_error.reset();
    showState();
    spawn(runLoad(), QStringLiteral("[admin] edit log: "));
}

QCoro::Task<> UserEditLogPage::runLoad()
{
    // Each run takes the next number. If the constructor's load is 1 and a refresh starts 2, the
    // answer to 1 finds m_generation at 2 and is discarded, whichever arrives first.
    const quint64 generation = ++m_generation;
    QPointer<UserEditLogPage> self(this);
    // Stays unset on failure. A list that arrived but is empty is still a success, and leads to
    // the empty state instead of the error.
    std::optional<QList<QJsonObject>> entries;
    QString failure;
    try {
        entries = co_await adminUserEditHistory(AppContext::instance().get<SocketService>(), m_personId);
    } catch (const std::exception &e) {
        failure = withoutExceptionPrefix(errorText(e));
    }
    // The page may have been destroyed during the await, so the pointer is tested before any
    // member is read. An outdated run also leaves m_loading alone, since the newer run is still
    // waiting and will clear it.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (entries) {
        m_entries = *entries;
        fillCards();
    } else {
        // Set even when the failure text is empty, because showState() asks whether an error
        // exists and not what it says.
        m_error = failure;
    }
    showState();
}

void UserEditLogPage::showState()
{
    // The order matters: loading hides an earlier result, and an error hides entries kept from an
    // earlier load. The entries are looked at only when neither applies.
    if (m_loading)
        m_body->showState(AdminStateView::State::loading);
    else if (m_error)
        m_body->showError(*m_error);
    else
        m_body->showState(m_entries.isEmpty() ? AdminStateView::State::empty : AdminStateView::State::content);
}

void UserEditLogPage::fillCards()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted here. The
    // trailing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QJsonObject &entry : std::as_const(m_entries))
        m_cards->addWidget(entryCard(entry, m_cardsHolder));
    // Takes up the spare height so that a few cards stay at the top at their natural size. It is
    // removed with the cards on the next fill, so stretches don't pile up.
    m_cards->addStretch();
}

QList<QWidget *> UserEditLogPage::cards() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_cards->count(); ++i)
        if (QWidget *w = m_cards->itemAt(i)->widget())
            out.append(w);
    return out;
}

