/*
 * Builds a card of three lines once, in the constructor, then refills it from a UserInfo on each
 * setUser call. The build methods create the labels and buttons and keep pointers to them in
 * members, so setUser only writes text and switches visibility. Clicks leave through the Actions
 * callbacks handed to the constructor; the card itself opens no page. It starts hidden and stays
 * so until setUser receives a user.
 */
#include "screens/home/HomeUserCard.h"

#include "core/ui/InfoCard.h"
#include "core/ui/Theme.h"
#include "screens/home/InvitationCode.h"
#include "core/ui/LineIcon.h"
#include "screens/home/NewBadge.h"
#include "core/base/PhoneNumber.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor gold{0xFF, 0xD7, 0x00};
constexpr int lineIconSize = 16;

// Plain text keeps Qt from guessing at rich text: an account name such as "<b>x</b>" shows its
// tags literally instead of turning bold.
QLabel *textLabel(const QString &objectName, Theme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(label, role);
    return label;
}

QPushButton *linkButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 2px 4px; }").arg(Theme::accent.name()));
    return button;
}

// Installs the layout on the owner at once, so widgets added to the row become the owner's
// children. The spacing of 8 is a default that buildNameLine widens to 12.
QHBoxLayout *tightRow(QWidget *owner)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}
} // namespace

// The click handlers read m_actions when a click arrives, not when they are connected. The build
// methods must all have run before setUser, which uses the labels they create without a null
// check.
HomeUserCard::HomeUserCard(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("homeUserCard"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildNameLine());
    column->addWidget(buildQuotaLine());
    column->addWidget(buildInvitationLine());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InfoCard(content, QMargins(16, 16, 16, 16), QMargins(16, 12, 16, 8)));
    // An explicit hide also keeps the card out of sight when its parent is shown; only setUser
    // with a user reveals it.
    hide();
}

QWidget *HomeUserCard::buildNameLine()
{
    auto *line = new QWidget;
    auto *row = tightRow(line);
    row->setSpacing(12);
    row->addWidget(lineIconLabel(LineIcon::account, Theme::accent, 40, line));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = textLabel(QStringLiteral("userName"), Theme::TextRole::titleMedium, line);
    m_phone = textLabel(QStringLiteral("userPhone"), Theme::TextRole::bodySmall, line);
    names->addWidget(m_name);
    names->addWidget(m_phone);
    // The stretch factor of 1 gives the names the spare width and pushes the message link and the
    // badge to the right edge.
    row->addLayout(names, 1);
    m_messageLink = linkButton(QStringLiteral("messageLink"), QStringLiteral("我要留言"), line);
    connect(m_messageLink, &QPushButton::clicked, this, [this] {
        // An Actions member may be left empty. Calling an empty std::function throws
        // std::bad_function_call, so each handler tests its callback first.
        if (m_actions.openMessages)
            m_actions.openMessages();
    });
    row->addWidget(m_messageLink);
    m_newBadge = new NewBadge(line);
    row->addWidget(m_newBadge);
    return line;
}

QWidget *HomeUserCard::buildQuotaLine()
{
    auto *line = new QWidget;
    auto *row = tightRow(line);
    row->addWidget(lineIconLabel(LineIcon::calendar, Theme::textSecondary, lineIconSize, line));
    m_quota = textLabel(QStringLiteral("userQuota"), Theme::TextRole::bodyMedium, line);
    row->addWidget(m_quota, 1);
    m_broadcastChip = new QPushButton(QStringLiteral("大盘播报"), line);
    m_broadcastChip->setObjectName(QStringLiteral("broadcastChip"));
    m_broadcastChip->setIcon(lineIcon(LineIcon::speaker, Theme::accent, lineIconSize));
    m_broadcastChip->setCursor(Qt::PointingHandCursor);
    m_broadcastChip->setFont(Theme::font(12));
    // %2 is used twice, so the chip's text and its border share the accent colour.
    m_broadcastChip->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %2; border-radius: 12px;"
                       " padding: 3px 10px; }")
            .arg(Theme::surface.name(), Theme::accent.name()));
    connect(m_broadcastChip, &QPushButton::clicked, this, [this] {
        if (m_actions.openBroadcasts)
            m_actions.openBroadcasts();
    });
    row->addWidget(m_broadcastChip);
    return line;
}

QWidget *HomeUserCard::buildInvitationLine()
{
    // Kept as a member because setUser shows or hides the line as a whole, taking the caption,
    // code and ranking link with it.
    m_invitationLine = new QWidget;
    auto *row = tightRow(m_invitationLine);
    row->addWidget(lineIconLabel(LineIcon::gift, gold, lineIconSize, m_invitationLine));
    QLabel *caption = textLabel(QStringLiteral("invitationCaption"), Theme::TextRole::bodyMedium, m_invitationLine);
    caption->setText(QStringLiteral("邀请码："));
    row->addWidget(caption);
    m_invitationCode = textLabel(QStringLiteral("invitationCode"), Theme::TextRole::bodyMedium, m_invitationLine);
    // Runs after textLabel has applied the bodyMedium role and replaces that role's font and
    // colour for the code alone.
    Theme::applyText(m_invitationCode, Theme::font(14 * Theme::textScale, QFont::Bold), gold);
    row->addWidget(m_invitationCode);
    row->addStretch();
    m_rankingLink = linkButton(QStringLiteral("rankingLink"), QStringLiteral("排行榜"), m_invitationLine);
    connect(m_rankingLink, &QPushButton::clicked, this, [this] {
        if (m_actions.openRanking)
            m_actions.openRanking();
    });
    row->addWidget(m_rankingLink);
    return m_invitationLine;
}

// An account that is present but empty counts as missing. Person id 42 then gives "用户42", and
// without an id the bare prefix remains.
QString HomeUserCard::displayNameOf(const UserInfo &user)
{
    if (user.account && !user.account->isEmpty())
        return *user.account;
    return QStringLiteral("用户") + (user.personId ? QString::number(*user.personId) : QString());
}

void HomeUserCard::setUser(const std::optional<UserInfo> &user, bool hasNewReply)
{
    // Visibility follows the user before anything is read from it. Without a user the labels keep
    // their last text out of sight, and the next call with a user overwrites it.
    setVisible(user.has_value());
    if (!user)
        return;
    m_name->setText(displayNameOf(*user));
    m_phone->setText(maskPhone(user->phone));
    m_newBadge->setVisible(hasNewReply);
    m_quota->setText(QStringLiteral("可订阅") + QString::number(user->maxCodeCount) + QStringLiteral("只"));
    // Only the value 1 shows the line. The code below is filled in either way, so the label is
    // current whenever the line appears.
    m_invitationLine->setVisible(user->yaoqin == 1);
    m_invitationCode->setText(invitationCodeOf(user));
}
