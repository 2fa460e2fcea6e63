/*
 * Lays out one message of a conversation as a rounded bubble in a row. The constructor builds
 * everything from the reply: the sender decides the side, the colour and whether there is a badge,
 * while the text and the thumbnails are created only when the reply has them. The members for
 * parts left out stay null, and the other methods test for that. On each resize the text's minimum
 * width is worked out again from the row's width.
 */
#include "admin/questions/QuestionBubble.h"

#include "admin/common/AdminThumbnailRow.h"
#include "core/api/ImageUrl.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QColor tint(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

const QColor userBubble{0x42, 0x42, 0x42};
} // namespace

QuestionBubble::QuestionBubble(const QuestionReply &reply, std::function<void(const QString &)> onPicture,
                               QWidget *parent)
    : QWidget(parent), m_fromOperator(reply.fromOperator())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(4);
    // The stretch takes up the free width: before the bubble it pushes a user's message to the
    // right, and after it, at the end of the constructor, it holds an operator's on the left.
    if (!m_fromOperator)
        row->addStretch(1);
    else {
        m_badge = plainLabel(QStringLiteral("管"), Theme::font(10), Theme::accent, this);
        m_badge->setObjectName(QStringLiteral("questionAdminBadge"));
        m_badge->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: 4px; padding: 2px 4px; }")
                                   .arg(rgba(tint(Theme::accent, 0.2))));
        row->addWidget(m_badge, 0, Qt::AlignTop);
    }

    m_bubble = new QWidget(this);
    m_bubble->setObjectName(QStringLiteral("questionBubble"));
    m_bubble->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bubble, so the background and the radius do not spread to the label
    // and thumbnails inside it.
    m_bubble->setStyleSheet(QStringLiteral("#questionBubble { background-color: %1; border-radius: 8px; }")
                                .arg(rgba(m_fromOperator ? tint(Theme::accent, 0.25) : userBubble)));
    // Maximum keeps the bubble from growing wider than its contents ask for.
    m_bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *inside = new QVBoxLayout(m_bubble);
    inside->setContentsMargins(10, 6, 10, 6);
    inside->setSpacing(4);
    // A message of pictures alone gets no label, so no blank line stands above them.
    if (!reply.content.isEmpty()) {
        m_content = plainLabel(reply.content, Theme::font(13), Theme::onAccent, m_bubble);
        m_content->setObjectName(QStringLiteral("questionBubbleText"));
        m_content->setWordWrap(true);
        m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(m_content);
    }
    const QStringList addresses = imageAddresses(reply.imgs);
    if (!addresses.isEmpty()) {
        m_pictures = new AdminThumbnailRow({thumbnailSize, 4, 4, 20, true, false}, m_bubble);
        m_pictures->setObjectName(QStringLiteral("questionPictures"));
        m_pictures->setAddresses(addresses);
        connect(m_pictures, &AdminThumbnailRow::tapped, this, [onPicture](const QString &address) {
            if (onPicture)
                onPicture(address);
        });
        inside->addWidget(m_pictures);
    }
    row->addWidget(m_bubble, 0);
    if (m_fromOperator)
        row->addStretch(1);
}

void QuestionBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_content)
        return;
    // A wrapped label asks for little width: give it its text's own, up to
    // most of the row, so that short messages stay on one line.
    const int room = std::max(80, width() * 3 / 4 - 20 - (m_badge ? m_badge->width() + 4 : 0));
    // With a row 600 wide and no badge, room is 450 - 20 = 430, where 20 is the bubble's side
    // margins. A text of 100 gets 102 and stays on one line; one of 900 gets 430 and wraps. In a
    // very narrow row, room stays at 80.
    const int wanted = m_content->fontMetrics().horizontalAdvance(m_content->text()) + 2;
    m_content->setMinimumWidth(std::min(wanted, room));
}

QList<RemoteImage *> QuestionBubble::thumbnails() const
{
    return m_pictures ? m_pictures->thumbnails() : QList<RemoteImage *>();
}
