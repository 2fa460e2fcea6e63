/*
 * Lays out and paints one card of the invitation ranking from a rank and an entry. The constructor
 * fixes the content and the row has no setter, so showing other data takes a new row. medalColour
 * decides for the first three ranks; the badge and the trophy both ask it and each adds its own
 * fallback for later ranks. Painting is split: the row draws the rounded card, the badge its disc
 * and number, and the child widgets the rest.
 */
#include "screens/ranking/RankingRow.h"

#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int badgeSize = 28;
constexpr int avatarSize = 36;
constexpr int radius = 12;

// The rank in a round badge: white on the medal for 1 to 3, grey on the card after them.
class RankBadge : public QWidget {
public:
    RankBadge(int rank, QWidget *parent) : QWidget(parent), m_rank(rank) { setFixedSize(badgeSize, badgeSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One optional drives both colours, so disc and number always match: rank 2 gives a silver
        // disc with an onAccent number, rank 4 gives nullopt and so a card-coloured disc with a
        // textSecondary number.
        const std::optional<QColor> medal = RankingRow::medalColour(m_rank);
        p.setPen(Qt::NoPen);
        p.setBrush(medal.value_or(Theme::card));
        p.drawEllipse(rect());
        p.setPen(medal ? Theme::onAccent : Theme::textSecondary);
        p.setFont(Theme::font(14, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_rank));
    }

private:
    int m_rank;
};

} // namespace

std::optional<QColor> RankingRow::medalColour(int rank)
{
    switch (rank) {
    case 1:
        return QColor(0xFF, 0xD7, 0x00);
    case 2:
        return QColor(0xC0, 0xC0, 0xC0);
    case 3:
        return QColor(0xCD, 0x7F, 0x32);
    default:
        return std::nullopt;
    }
}

QColor RankingRow::trophyColour(int rank)
{
    return medalColour(rank).value_or(QColor(0xE6, 0xC3, 0x5C));
}

RankingRow::RankingRow(int rank, const RankingEntry &entry, QWidget *parent) : QWidget(parent), m_rank(rank)
{
    setObjectName(QStringLiteral("rankingRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new RankBadge(rank, this));

    auto *avatar = new QLabel(this);
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setPixmap(lineIcon(LineIcon::account, Theme::textSecondary, avatarSize).pixmap(avatarSize, avatarSize));
    row->addWidget(avatar);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    // The name as wide as it is, cut with an ellipsis when the row is narrow; the tag follows it.
    m_name = new LineLimitedLabel(1, this);
    m_name->setObjectName(QStringLiteral("rankingName"));
    // Maximum makes the size hint the upper limit: the label may shrink but not grow, so the tag
    // stays next to a short name and the stretch added last takes the spare width.
    QSizePolicy namePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // setSizePolicy replaces the whole policy, so the height-for-width flag has to be set on the
    // new one as well.
    namePolicy.setHeightForWidth(true);
    m_name->setSizePolicy(namePolicy);
    Theme::applyText(m_name, Theme::font(15, QFont::Medium), Theme::onAccent);
    m_name->setFullText(entry.name);
    nameLine->addWidget(m_name);
    if (entry.isMe) {
        m_me = plainLabel(QStringLiteral("我"), Theme::font(11, QFont::Medium), Theme::onAccent, this);
        m_me->setObjectName(QStringLiteral("meTag"));
        m_me->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 1px 5px; }")
                                .arg(Theme::accent.name()));
        nameLine->addWidget(m_me);
    }
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    m_count = plainLabel(QStringLiteral("邀请 %1 人").arg(entry.inviteCount), Theme::font(12), Theme::textSecondary, this);
    m_count->setObjectName(QStringLiteral("rankingCount"));
    texts->addWidget(m_count);
    row->addLayout(texts, 1);

    row->addWidget(lineIconLabel(LineIcon::trophy, trophyColour(rank), 24, this));
}

QString RankingRow::name() const
{
    // The label may show a shortened name; this returns the uncut one given to setFullText.
    return m_name->fullText();
}

void RankingRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::card);
    p.drawRoundedRect(rect(), radius, radius);
}
