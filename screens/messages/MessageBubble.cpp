#include "screens/messages/MessageBubble.h"

#include "core/api/ImageUrl.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int avatarSize = 32;
constexpr int radius = 12;
constexpr int tailRadius = 4;
constexpr int gap = 4;
constexpr QSize padding(12, 10);
const QColor ownColour(0x21, 0x96, 0xF3);

// The bubble's shape: round corners but the one by the avatar.
class BubbleFrame : public QWidget {
public:
    BubbleFrame(bool fromOperator, QWidget *parent) : QWidget(parent), m_fromOperator(fromOperator) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRectF r = rect();
        const qreal bl = m_fromOperator ? tailRadius : radius;
        const qreal br = m_fromOperator ? radius : tailRadius;
        QPainterPath path;
        path.moveTo(r.left() + radius, r.top());
        path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
        path.closeSubpath();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, m_fromOperator ? Theme::card : ownColour);
    }

private:
    bool m_fromOperator;
};

QLabel *avatar(bool fromOperator, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(fromOperator ? QStringLiteral("operatorAvatar") : QStringLiteral("ownAvatar"));
    label->setFixedSize(avatarSize, avatarSize);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(lineIcon(fromOperator ? LineIcon::supportAgent : LineIcon::account, Qt::white, 20).pixmap(20, 20));
    label->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 8px;")
                             .arg(fromOperator ? ownColour.name() : Theme::card.name()));
    return label;
}

QLabel *roleChip(bool fromOperator, QWidget *parent)
{
    auto *chip = new QLabel(fromOperator ? QStringLiteral("管理员") : QStringLiteral("我"), parent);
    chip->setObjectName(QStringLiteral("roleLabel"));
    chip->setTextFormat(Qt::PlainText);
    Theme::applyText(chip, Theme::font(11), fromOperator ? ownColour : Theme::textSecondary);
    chip->setStyleSheet(fromOperator ? QStringLiteral("background-color: rgba(33, 150, 243, 38); border-radius: 4px; padding: 1px 6px;")
                                     : QStringLiteral("background-color: %1; border-radius: 4px; padding: 1px 6px;")
                                           .arg(Theme::card.name()));
    return chip;
}
} // namespace

QString MessageBubble::timeText(const std::optional<QDateTime> &time)
{
    return time && time->isValid() ? time->toString(QStringLiteral("MM-dd HH:mm")) : QString();
}

MessageBubble::MessageBubble(const MessageReply &reply, std::function<void(const QString &)> onImageTap, QWidget *parent)
    : QWidget(parent), m_reply(reply), m_bubble(new BubbleFrame(reply.fromOperator, this)),
      m_role(roleChip(reply.fromOperator, this))
{
    setObjectName(reply.fromOperator ? QStringLiteral("operatorBubble") : QStringLiteral("ownBubble"));
    const Qt::Alignment side = reply.fromOperator ? Qt::AlignLeft : Qt::AlignRight;

    auto *inside = new QVBoxLayout(m_bubble);
    inside->setContentsMargins(padding.width(), padding.height(), padding.width(), padding.height());
    inside->setSpacing(6);
    if (!reply.content.isEmpty()) {
        m_content = new ParagraphLabel(reply.content, Theme::font(14), Qt::white, 1.5, m_bubble);
        m_content->setObjectName(QStringLiteral("messageContent"));
        m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(m_content);
    }
    const QStringList addresses = imageAddresses(reply.imgs);
    if (!addresses.isEmpty()) {
        m_pictures = new QWidget(m_bubble);
        m_grid = new QGridLayout(m_pictures);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(gap);
        for (const QString &address : addresses) {
            auto *thumb = new RemoteImage(m_pictures);
            thumb->setObjectName(QStringLiteral("bubbleThumbnail"));
            thumb->setFixedSize(thumbnailSize, thumbnailSize);
            thumb->setAddress(completeImageUrl(address));
            connect(thumb, &RemoteImage::clicked, this, [onImageTap, address] {
                if (onImageTap)
                    onImageTap(address);
            });
            m_thumbnails.append(thumb);
        }
        inside->addWidget(m_pictures, 0, Qt::AlignLeft);
        m_columns = 3;
        placeThumbnails();
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(m_role, 0, side);
    column->addWidget(m_bubble, 0, side);
    if (const QString when = timeText(reply.replyDate); !when.isEmpty()) {
        m_time = new QLabel(when, this);
        m_time->setObjectName(QStringLiteral("messageTime"));
        m_time->setTextFormat(Qt::PlainText);
        Theme::applyText(m_time, Theme::font(11), Theme::textSecondary);
        column->addWidget(m_time, 0, side);
    }

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 16);
    row->setSpacing(8);
    if (reply.fromOperator) {
        row->addWidget(avatar(true, this), 0, Qt::AlignTop);
        row->addLayout(column);
        row->addStretch(1);
    } else {
        row->addStretch(1);
        row->addLayout(column);
        row->addWidget(avatar(false, this), 0, Qt::AlignTop);
    }
}

void MessageBubble::setMaxBubbleWidth(int width)
{
    m_bubble->setMaximumWidth(width);
    // The text wraps only where the bubble can grow no more.
    if (m_content)
        m_content->setMaximumWidth(width - 2 * padding.width());
    const int columns = std::max(1, (width - 2 * padding.width() + gap) / (thumbnailSize + gap));
    if (m_grid && columns != m_columns) {
        m_columns = columns;
        placeThumbnails();
    }
}

void MessageBubble::placeThumbnails()
{
    if (!m_grid)
        return;
    for (RemoteImage *thumb : std::as_const(m_thumbnails))
        m_grid->removeWidget(thumb);
    for (qsizetype i = 0; i < m_thumbnails.size(); ++i)
        m_grid->addWidget(m_thumbnails[i], int(i / m_columns), int(i % m_columns));
}
