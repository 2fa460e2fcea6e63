/*
 * Builds the widgets of one broadcast from a JSON entry and fills in the parts that can change
 * later. The constructor lays out message, pictures and footer and ends in showEntry(), which
 * setEntry() also uses, so the first display and a later update read the entry the same way. The
 * pictures are made in the constructor alone; an update touches the id, the message and the
 * footer. Presses leave as signals, and the card itself sends no request.
 */
#include "admin/broadcasts/BroadcastAdminCard.h"

#include "admin/common/AdminThumbnailRow.h"
#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "core/api/ImageUrl.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A string comes back as it is, and a missing or null value as an empty string. Other values go
// through QVariant, so the number 5 gives "5", while an object or array gives an empty string.
QString textOf(const QJsonObject &entry, const char *key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isUndefined() || value.isNull())
        return {};
    return value.toVariant().toString();
}

QToolButton *cardButton(const QString &name, LineIcon icon, const QColor &colour, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(lineIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

BroadcastAdminCard::BroadcastAdminCard(const QJsonObject &entry, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("broadcastAdminCard"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below names the object, so the child widgets do not inherit the background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#broadcastAdminCard { background-color: %1; border-radius: 8px; }").arg(Theme::surface.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);

    m_message = adminUi::plainLabel(QString(), Theme::font(14), Qt::white, this);
    m_message->setObjectName(QStringLiteral("broadcastMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_message);

    // The separator is the one addBroadcast() joins the addresses with. Without addresses no row
    // is made and m_pictures stays null.
    const QStringList addresses = imageAddresses(textOf(entry, "imgs"), u'|');
    if (!addresses.isEmpty()) {
        column->addSpacing(6);
        m_pictures = new AdminThumbnailRow({thumbnailSize, 4, 6, 16, true, false}, this);
        m_pictures->setObjectName(QStringLiteral("broadcastPictures"));
        m_pictures->setAddresses(addresses);
        connect(m_pictures, &AdminThumbnailRow::tapped, this, &BroadcastAdminCard::pictureTapped);
        column->addWidget(m_pictures);
        column->addSpacing(6);
    }

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(4);
    m_footer = adminUi::plainLabel(QString(), Theme::font(12), Theme::textSecondary, this);
    m_footer->setObjectName(QStringLiteral("broadcastFooter"));
    footer->addWidget(m_footer, 1);
    m_like = cardButton(QStringLiteral("broadcastLike"), LineIcon::thumbUp, Theme::accent, QStringLiteral("点赞"), this);
    m_delete = cardButton(QStringLiteral("broadcastDelete"), LineIcon::trash, Theme::error, QStringLiteral("删除"), this);
    // The id is read at the press: a like answer may have changed the entry since.
    connect(m_like, &QToolButton::clicked, this, [this] { emit likePressed(m_quotesId); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deletePressed(m_quotesId); });
    footer->addWidget(m_like);
    footer->addWidget(m_delete);
    column->addLayout(footer);
    // Has to come last: showEntry() writes to m_message and m_footer, which must exist by then.
    showEntry(entry);
}

void BroadcastAdminCard::setEntry(const QJsonObject &entry)
{
    showEntry(entry);
}

void BroadcastAdminCard::showEntry(const QJsonObject &entry)
{
    // Read with the same toIntLoose() that BroadcastAdminPage::like() uses to find the entry
    // again, so both sides agree on the id.
    m_quotesId = toIntLoose(entry.value(QLatin1String("quotesId")));
    m_message->setText(textOf(entry, "message"));
    m_message->setVisible(!m_message->text().isEmpty());
    const QJsonValue count = entry.value(QLatin1String("good"));
    // A missing or null count is shown as 0, where textOf() would leave a gap. With good = 12 the
    // footer begins "点赞: 12  |  ", followed by the time.
    const QString good = count.isUndefined() || count.isNull() ? QStringLiteral("0") : textOf(entry, "good");
    m_footer->setText(QStringLiteral("点赞: ") + good + QStringLiteral("  |  ") + textOf(entry, "createTime"));
}
