/*
 * Builds one timeline entry: the constructor lays out the card from the record, and the rail
 * beside it is painted by hand. The like state lives in two flags, one for a given like and one
 * for a running request, and the pill is redrawn from them after each change. A tap starts a
 * coroutine that sets the running flag, waits for the server and then settles both flags. Picture
 * taps go out through the callback as an index into the record's addresses.
 */
#include "screens/broadcasts/BroadcastTimelineItem.h"

#include "core/api/ApiService.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Spawn.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineIcon.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/ui/ThumbnailStrip.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int railWidth = 24;
constexpr int dotSize = 10;
constexpr qreal connectorWidth = 1.5;
constexpr int connectorLength = 60;
constexpr int cardGap = 20;
const QColor likedRed{0xEF, 0x44, 0x44};
const QColor cardBorder = Theme::divider;
} // namespace

// m_liked reads m_record and not the parameter, which has been moved from by then; this relies on
// m_record being declared first in the class. A record the server already counts as liked starts
// with a red heart and ignores taps.
BroadcastTimelineItem::BroadcastTimelineItem(MarketBroadcast record, bool isLast, std::function<void(int)> onImageTap,
                                             QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_isLast(isLast), m_onImageTap(std::move(onImageTap)),
      m_liked(m_record.hasLiked)
{
    setObjectName(QStringLiteral("broadcastItem"));
    auto *row = new QHBoxLayout(this);
    // The left margin keeps the rail free for paintEvent(). The gap below the card belongs to this
    // widget, so the connector can be painted across it.
    row->setContentsMargins(railWidth, 0, 0, cardGap);
    row->setSpacing(0);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("broadcastCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#broadcastCard { background-color: %1; border: 1px solid %2; border-radius: 8px; }")
                              .arg(Theme::card.name(), cardBorder.name()));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    // An empty time, message or picture list gets no widget at all, so its accessor returns null
    // and the column leaves no blank space for it.
    if (!m_record.createTime.isEmpty()) {
        m_time = new QLabel(m_record.createTime, m_card);
        m_time->setObjectName(QStringLiteral("broadcastTime"));
        // Plain text shows markup in the server's text as typed instead of rendering it.
        m_time->setTextFormat(Qt::PlainText);
        Theme::applyText(m_time, Theme::font(12, QFont::DemiBold), Theme::accent);
        column->addWidget(m_time);
    }
    if (!m_record.message.isEmpty()) {
        m_message = new ParagraphLabel(m_record.message, Theme::font(13), Qt::white, 1.5, m_card);
        m_message->setObjectName(QStringLiteral("broadcastMessage"));
        m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(m_message);
    }
    if (!m_record.imageUrls.isEmpty())
        column->addWidget(buildStrip(m_card));
    // Left alignment keeps the pill at its own width; without it the column would stretch it
    // across the card.
    column->addWidget(buildPill(m_card), 0, Qt::AlignLeft);
    row->addWidget(m_card, 1);
    renderPill();
}

QWidget *BroadcastTimelineItem::buildStrip(QWidget *parent)
{
    auto *strip = new ThumbnailStrip(thumbnailSize, 8, Theme::card, parent);
    strip->setObjectName(QStringLiteral("broadcastStrip"));
    for (int i = 0; i < m_record.imageUrls.size(); ++i) {
        auto *thumb = new RemoteImage;
        thumb->setObjectName(QStringLiteral("broadcastThumbnail"));
        thumb->setFixedSize(thumbnailSize, thumbnailSize);
        thumb->setFit(ImageFit::cover);
        thumb->setCornerRadius(6);
        thumb->setShowsProgress(true);
        thumb->setAddress(m_record.imageUrls.at(i));
        // The index is captured by value, because the loop variable is gone when the click comes.
        // Without a callback a click does nothing.
        connect(thumb, &RemoteImage::clicked, this, [this, i] {
            if (m_onImageTap)
                m_onImageTap(i);
        });
        strip->addThumbnail(thumb);
        m_thumbnails.append(thumb);
    }
    m_strip = strip;
    return strip;
}

QWidget *BroadcastTimelineItem::buildPill(QWidget *parent)
{
    m_pill = new QPushButton(parent);
    m_pill->setObjectName(QStringLiteral("likePill"));
    m_pill->setCursor(Qt::PointingHandCursor);
    m_pill->setFixedHeight(24);
    auto *row = new QHBoxLayout(m_pill);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(4);
    m_heart = new QLabel(m_pill);
    m_heart->setFixedSize(14, 14);
    // The heart, the spinner and the count let the mouse through, so a click on them reaches the
    // button beneath.
    m_heart->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner = new ProgressSpinner(14, Theme::textSecondary, m_pill);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_count = new QLabel(m_pill);
    m_count->setObjectName(QStringLiteral("likeCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_heart);
    row->addWidget(m_spinner);
    row->addWidget(m_count);
    connect(m_pill, &QPushButton::clicked, this, [this] { spawn(onLikeTap(), QStringLiteral("[api] like tap: ")); });
    return m_pill;
}

qint64 BroadcastTimelineItem::shownCount() const
{
    // With good at 10, a like given here shows 10 + 1 - 0 = 11. If the server had already counted
    // it, the result is 10 + 1 - 1 = 10.
    return m_record.good + (m_liked ? 1 : 0) - (m_record.hasLiked ? 1 : 0);
}

QColor BroadcastTimelineItem::heartColour() const
{
    return m_liked ? likedRed : Theme::textSecondary;
}

// Brings the pill in line with m_liked and m_likeInFlight, so it has to run after a change to
// either. The heart and the spinner take turns in the same place.
void BroadcastTimelineItem::renderPill()
{
    const QColor colour = heartColour();
    m_heart->setPixmap(lineIcon(m_liked ? LineIcon::heartFilled : LineIcon::heart, colour, 14).pixmap(14, 14));
    m_heart->setVisible(!m_likeInFlight);
    m_spinner->setVisible(m_likeInFlight);
    m_count->setText(QString::number(shownCount()));
    Theme::applyText(m_count, Theme::font(12), colour);
    QColor fill = m_liked ? likedRed : Theme::surface;
    if (m_liked)
        fill.setAlphaF(0.15);
    // HexArgb carries the alpha into the style sheet; the plain colour name would drop it and
    // paint a solid red.
    m_pill->setStyleSheet(QStringLiteral("#likePill { background-color: %1; border: none; border-radius: 12px; }")
                              .arg(fill.name(QColor::HexArgb)));
    m_pill->setEnabled(!m_likeInFlight);
    m_pill->adjustSize();
}

QCoro::Task<> BroadcastTimelineItem::onLikeTap()
{
    // The running flag is set before the first wait, so a second tap during the request ends here.
    if (m_liked || m_likeInFlight)
        co_return;
    m_likeInFlight = true;
    renderPill();
    // The list may delete this item while the request runs, so no member is touched after the wait
    // until this pointer has been checked.
    QPointer<BroadcastTimelineItem> self(this);
    bool ok = false;
    try {
        ok = co_await AppContext::instance().get<ApiService>().likeBroadcast(m_record.id);
    } catch (const std::exception &) {
        // The server's own text is in the log; the user sees the fixed one.
        if (self) {
            showToast(this, QStringLiteral("点赞失败，请稍后重试"));
            m_likeInFlight = false;
            renderPill();
        }
        co_return;
    }
    if (!self)
        co_return;
    // An answer of false without an exception leaves the heart grey and the pill open for another
    // try.
    if (ok)
        m_liked = true;
    m_likeInFlight = false;
    renderPill();
}

void BroadcastTimelineItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre lies at (12, 17), so the dot covers 12 to 22 vertically and the connector starts
    // at 22, right under it.
    const QPointF centre(railWidth / 2.0, 12 + dotSize / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::accent);
    p.drawEllipse(centre, dotSize / 2.0, dotSize / 2.0);
    if (!m_isLast) {
        const qreal top = centre.y() + dotSize / 2.0;
        p.fillRect(QRectF(centre.x() - connectorWidth / 2, top, connectorWidth, connectorLength), Theme::divider);
    }
}
