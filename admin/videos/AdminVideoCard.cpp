#include "admin/videos/VideoRow.h"
#include "admin/videos/AdminVideoCard.h"

#include "admin/common/AdminWidgets.h"
#include "admin/common/LooseInt.h"
#include "core/api/ImageUrl.h"
#include "core/base/JsonField.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor reviewedGreen(0x00, 0xC8, 0x53);
const QColor waitingOrange(0xFF, 0x98, 0x00);

QPushButton *actionButton(LineIcon icon, const QString &label, const QColor &colour, QWidget *parent)
{
    auto *button = new QPushButton(lineIcon(icon, colour, 16), label, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 6px; background: transparent; }"
                                         "QPushButton:hover { background-color: %2; border-radius: 4px; }")
                              .arg(colour.name(), Theme::divider.name()));
    return button;
}

} // namespace

VideoDragHandle::VideoDragHandle(QWidget *parent) : QWidget(parent)
{
    setFixedSize(24, 40);
    setCursor(Qt::OpenHandCursor);
}

void VideoDragHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QIcon icon = lineIcon(LineIcon::dragHandle, Theme::textSecondary, 20);
    icon.paint(&p, QRect(2, (height() - 20) / 2, 20, 20));
}

void VideoDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    emit dragStarted(event->globalPosition().toPoint());
    event->accept();
}

void VideoDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        emit dragMoved(event->globalPosition().toPoint());
    event->accept();
}

void VideoDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    emit dragEnded(event->globalPosition().toPoint());
    event->accept();
}

AdminVideoCard::AdminVideoCard(const QJsonObject &row, QWidget *parent) : QWidget(parent), m_row(row)
{
    setObjectName(QStringLiteral("video_%1").arg(vid()));
    setAttribute(Qt::WA_StyledBackground, false);
    setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(8, 8, 12, 8);
    line->setSpacing(10);

    m_handle = new VideoDragHandle(this);
    line->addWidget(m_handle);

    const QString img = videoRow::text(row, "img");
    if (!img.isEmpty()) {
        m_cover = new RemoteImage(this);
        m_cover->setFixedSize(coverWidth, coverHeight);
        m_cover->setFit(ImageFit::cover);
        m_cover->setCornerRadius(6);
        m_cover->setAddress(completeImageUrl(img));
        line->addWidget(m_cover);
    } else {
        auto *box = new QLabel(this);
        box->setObjectName(QStringLiteral("noCover"));
        box->setFixedSize(coverWidth, coverHeight);
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(lineIcon(LineIcon::videoLibrary, Theme::textSecondary, 24).pixmap(24, 24));
        box->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 6px;").arg(Theme::surfaceDim.name()));
        line->addWidget(box);
    }

    auto *middle = new QVBoxLayout;
    middle->setSpacing(6);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *title = new LineLimitedLabel(1, this);
    title->setFullText(videoRow::text(row, "title"));
    title->setFont(Theme::font(15, QFont::DemiBold));
    m_title = title;
    first->addWidget(m_title, 1);
    m_badge = new TintedBadge(reviewed() ? QStringLiteral("已审核") : QStringLiteral("待审核"),
                              reviewed() ? reviewedGreen : waitingOrange, 0.18, this);
    first->addWidget(m_badge);
    first->addStretch();
    middle->addLayout(first);
    const QString videoId = videoRow::text(row, "videoId");
    const qint64 views = toIntLoose(row.value(QLatin1String("cs")));
    m_detail = adminUi::plainLabel(QStringLiteral("观看: %1  |  ID: %2  |  %3")
                                       .arg(views)
                                       .arg(videoId.isEmpty() ? QStringLiteral("-") : videoId, videoRow::text(row, "riqi")),
                                   Theme::font(12), Theme::textSecondary, this);
    middle->addWidget(m_detail);
    line->addLayout(middle, 1);

    if (reviewed()) {
        // Shown as done; pressing it does nothing.
        QPushButton *done = actionButton(LineIcon::checkCircle, QStringLiteral("已审核"), reviewedGreen, this);
        done->setCursor(Qt::ArrowCursor);
        m_buttons.append(done);
    } else {
        QPushButton *review = actionButton(LineIcon::hourglass, QStringLiteral("审核"), waitingOrange, this);
        connect(review, &QPushButton::clicked, this, &AdminVideoCard::reviewRequested);
        m_buttons.append(review);
    }
    QPushButton *edit = actionButton(LineIcon::edit, QStringLiteral("编辑"), Theme::accent, this);
    connect(edit, &QPushButton::clicked, this, &AdminVideoCard::editRequested);
    m_buttons.append(edit);
    QPushButton *remove = actionButton(LineIcon::trash, QStringLiteral("删除"), Theme::error, this);
    connect(remove, &QPushButton::clicked, this, &AdminVideoCard::deleteRequested);
    m_buttons.append(remove);
    for (QPushButton *b : std::as_const(m_buttons))
        line->addWidget(b);
}

qint64 AdminVideoCard::vid() const { return videoRow::vid(m_row); }

bool AdminVideoCard::reviewed() const { return videoRow::flag(m_row) == 1; }

QPushButton *AdminVideoCard::button(const QString &label) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == label)
            return b;
    return nullptr;
}

void AdminVideoCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit playRequested();
}

void AdminVideoCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
