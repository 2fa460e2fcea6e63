/*
 * Shows one question as a card: a header that is always visible and a body with the conversation
 * and the buttons, built once and hidden until the card is opened. The card does not open itself;
 * a header click emits headerClicked, and the owner answers by calling setExpanded. That starts
 * two animations, the arrow's turn and the body's fade, and each can be reversed midway from where
 * it stands. The remaining actions also leave as signals without an index, which the receiver has
 * to add. Copying the account or the phone is handled here.
 */
#include "admin/questions/QuestionCard.h"

#include "admin/questions/QuestionBubble.h"
#include "core/base/Guarded.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"
#include "core/ui/Toast.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

const QColor unansweredRed{0xEF, 0x44, 0x44};

// The whole header is one click area.
class ClickArea : public QWidget {
public:
    std::function<void()> onClick;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Counts as a click when the left button is released inside the area, so dragging off the
        // header before letting go cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            guarded(QStringLiteral("[admin_msg] card toggle: "), onClick);
    }
};

// The account or the phone: a click copies, a double click opens the editor.
// Both are taken here, so the header under them does not toggle. The copy
// waits out the double-click interval, so that a double click copies nothing.
class CopyLink : public QLabel {
public:
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

    CopyLink(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        QFont f = Theme::font(12);
        setFont(f);
        QColor underline = Theme::accent;
        underline.setAlphaF(0.4);
        setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(Theme::accent.name()));
        m_underline = underline;
        // One shot per click: starting the timer again while it runs restarts the wait and does
        // not queue a second copy.
        m_copy.setSingleShot(true);
        connect(&m_copy, &QTimer::timeout, this, [this] {
            if (onClick)
                guarded(QStringLiteral("[admin_msg] copy: "), onClick);
        });
    }

protected:
    // Accepting the press makes this label the receiver of the release too. A plain QLabel would
    // pass the press on to the header, and the card would toggle.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The release that ends a double click is no second copy.
        if (std::exchange(m_afterDoubleClick, false))
            return;
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_copy.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
    // Qt sends press, release, double click, release. The first release starts the timer, this
    // handler stops it before it fires, and the flag tells the last release not to start it again.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        event->accept();
        m_copy.stop();
        m_afterDoubleClick = true;
        if (event->button() == Qt::LeftButton && onDoubleClick)
            guarded(QStringLiteral("[admin_msg] open editor: "), onDoubleClick);
    }
    // Draws the underline over the label in its own fainter colour. It is as long as the text, not
    // the label: a text of 70 in a label of 200 gets a line of 70, and a text that is too long
    // gets one cut at the label's edge.
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (text().isEmpty())
            return;
        QPainter p(this);
        p.setPen(QPen(m_underline, 1));
        const QRect r = contentsRect();
        const int width = std::min(r.width(), fontMetrics().horizontalAdvance(text()));
        p.drawLine(r.left(), r.bottom(), r.left() + width, r.bottom());
    }

private:
    QColor m_underline;
    QTimer m_copy;
    bool m_afterDoubleClick = false;
};

// The title asks for its whole width and a little more: text laid out at
// exactly its measured advance can wrap at the last character and elide.
class TitleLabel : public LineLimitedLabel {
public:
    using LineLimitedLabel::LineLimitedLabel;
    QSize sizeHint() const override { return LineLimitedLabel::sizeHint() + QSize(4, 0); }
};

} // namespace

QuestionCard::QuestionCard(const QJsonObject &entry, QWidget *parent)
    : QWidget(parent), m_entry(QuestionEntry::fromJson(entry))
{
    setObjectName(QStringLiteral("questionCard"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the card would have no fill or rounded corners.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#questionCard { background-color: %1; border-radius: 8px; }").arg(Theme::card.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody());
    // A card starts closed, hidden directly without a fade.
    m_body->hide();
}

QWidget *QuestionCard::buildHeader()
{
    auto *header = new ClickArea(this);
    header->setObjectName(QStringLiteral("questionCardHeader"));
    header->setCursor(Qt::PointingHandCursor);
    header->onClick = [this] { emit headerClicked(); };
    m_header = header;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(8);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *title = new TitleLabel(1, header);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Theme::applyText(title, Theme::font(14, QFont::Medium), Theme::onAccent);
    title->setObjectName(QStringLiteral("questionTitle"));
    title->setFullText(m_entry.title);
    m_title = title;
    first->addWidget(m_title, 0);
    // Without a result from questionBadge no badge is made and the title stands alone.
    if (const std::optional<QuestionBadge> badge = questionBadge(m_entry.sfdf, m_entry.newCount1)) {
        m_badge = new TintedBadge(badge->text, badge->unanswered ? unansweredRed : Theme::accent, 0.15, header);
        m_badge->setObjectName(QStringLiteral("questionBadge"));
        first->addWidget(m_badge);
    }
    // Takes the spare width, so that the badge stays right beside the title instead of moving to
    // the far edge.
    first->addStretch(1);
    text->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    auto *account = new CopyLink(m_entry.account, header);
    account->setObjectName(QStringLiteral("questionAccount"));
    // Reads m_entry when the copy fires, so the text copied is the full stored one whatever the
    // label has room to show.
    account->onClick = [this] { copyText(m_entry.account); };
    account->onDoubleClick = [this] { emit editorRequested(); };
    auto *phone = new CopyLink(m_entry.phone, header);
    phone->setObjectName(QStringLiteral("questionPhone"));
    phone->onClick = [this] { copyText(m_entry.phone); };
    phone->onDoubleClick = [this] { emit editorRequested(); };
    m_account = account;
    m_phone = phone;
    m_date = plainLabel(m_entry.createDate, Theme::font(12), Theme::textSecondary, header);
    m_date->setObjectName(QStringLiteral("questionDate"));
    // The gaps are as wide as two blanks in the row's own font, so they follow the font's size.
    const int blanks = QFontMetrics(Theme::font(12)).horizontalAdvance(QStringLiteral("  "));
    second->addWidget(account);
    second->addSpacing(blanks);
    second->addWidget(phone);
    second->addSpacing(blanks);
    second->addWidget(m_date);
    second->addStretch(1);
    text->addLayout(second);
    row->addLayout(text, 1);

    m_arrow = new QLabel(header);
    m_arrow->setObjectName(QStringLiteral("questionArrow"));
    m_arrow->setFixedSize(20, 20);
    // Clicks on the arrow go through to the header, so they toggle the card as well.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap chevron = lineIcon(LineIcon::chevron, Theme::textSecondary, 20).pixmap(20, 20);
    m_arrow->setPixmap(chevron);
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(animationMs);
    // Draws each step from the unturned picture, captured by value, because turning the previous
    // result again would blur it more with every step. The two translations put the centre of
    // rotation in the middle of the picture.
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this, chevron](const QVariant &angle) {
        QPixmap turned(chevron.size());
        turned.fill(Qt::transparent);
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(turned.width() / 2.0, turned.height() / 2.0);
        p.rotate(angle.toDouble());
        p.translate(-turned.width() / 2.0, -turned.height() / 2.0);
        p.drawPixmap(0, 0, chevron);
        // Painting has to end before the pixmap is handed to the label.
        p.end();
        m_arrow->setPixmap(turned);
    });
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    return header;
}

QWidget *QuestionCard::buildBody()
{
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("questionCardBody"));
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    // Bubbles keep the order of the replies in the entry, and m_bubbles follows the same order.
    for (const QuestionReply &reply : m_entry.replys) {
        auto *bubble = new QuestionBubble(
            reply, [this](const QString &address) { emit pictureRequested(address); }, m_body);
        column->addWidget(bubble);
        m_bubbles.append(bubble);
    }
    column->addSpacing(8);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_reply = new QPushButton(lineIcon(LineIcon::send, Theme::accent, 18), QStringLiteral("回复"), m_body);
    m_reply->setObjectName(QStringLiteral("questionReplyButton"));
    m_delete = new QPushButton(lineIcon(LineIcon::trash, Theme::error, 18), QStringLiteral("删除"), m_body);
    m_delete->setObjectName(QStringLiteral("questionDeleteButton"));
    // What both buttons share; their style sheets below differ in the text colour alone.
    for (QPushButton *button : {m_reply, m_delete}) {
        button->setFlat(true);
        button->setIconSize(QSize(18, 18));
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Theme::font(13, QFont::Medium));
    }
    m_reply->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }").arg(Theme::accent.name()));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }").arg(Theme::error.name()));
    connect(m_reply, &QPushButton::clicked, this, &QuestionCard::replyRequested);
    connect(m_delete, &QPushButton::clicked, this, &QuestionCard::deleteRequested);
    actions->addWidget(m_reply);
    actions->addWidget(m_delete);
    column->addLayout(actions);
    return m_body;
}

void QuestionCard::setExpanded(bool expanded)
{
    // A repeated call with the same state must not restart the animations.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_turn->stop();
    // Before the first turn there is no current value, so an opening card starts at 0. Later turns
    // start at the angle reached: a card closed while its arrow is at 40 turns from 40 back to 0.
    m_turn->setStartValue(m_turn->currentValue().isValid() ? m_turn->currentValue().toDouble() : (expanded ? 0.0 : 90.0));
    m_turn->setEndValue(expanded ? 90.0 : 0.0);
    m_turn->start();
    fadeBody(expanded);
}

void QuestionCard::fadeBody(bool in)
{
    // Opening and closing fade alike; a turn midway goes on from the opacity reached.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_body->graphicsEffect());
    // The effect exists only during a fade, as the finished handler removes it. Without one the
    // body is at rest, fully hidden before opening and fully shown before closing.
    const qreal from = effect ? effect->opacity() : (in ? 0.0 : 1.0);
    const qreal to = in ? 1.0 : 0.0;
    if (m_fade) {
        // Disconnected before it is stopped, so that the old fade's finished handler cannot remove
        // the effect or hide the body under the new fade.
        m_fade->disconnect(this);
        m_fade->stop();
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_body);
        effect->setOpacity(from);
        m_body->setGraphicsEffect(effect);
    }
    // Needed in both directions: an opening body has to be visible to fade in, and a closing one
    // stays visible until its fade has finished.
    m_body->setVisible(true);
    auto *animation = new QPropertyAnimation(effect, "opacity", this);
    // The time shrinks with the distance left: going from 0.25 to 1 takes three quarters of
    // animationMs. The minimum of 1 covers a fade with nothing left to do.
    animation->setDuration(std::max(1, int(std::lround(animationMs * std::abs(to - from)))));
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The effect goes once the fade is over, so that it costs nothing later.
    connect(animation, &QPropertyAnimation::finished, this, [this, in] {
        // Setting null also deletes the effect, which the body owns. The next fade then finds none
        // and starts from a resting value.
        m_body->setGraphicsEffect(nullptr);
        // Hiding takes the closed body out of the card's layout, so the card shrinks to its
        // header; at opacity 0 alone it would still take up its height.
        if (!in)
            m_body->hide();
    });
    m_fade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuestionCard::copyText(const QString &text)
{
    // An empty account or phone leaves the clipboard as it was and shows no message.
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    showLongToast(this, QStringLiteral("已复制: ") + text);
}
