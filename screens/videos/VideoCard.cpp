/*
 * Shows one video and turns mouse input on it into a play or a like signal. The constructor
 * creates the child widgets for either the list or the grid form, and resizeEvent then places the
 * cover and text areas by hand. The shade, icons and text labels let mouse events through, so a
 * tap on them can reach the card's own press and release handlers, while the like button handles
 * its clicks itself. The form is fixed at construction, so switching between list and grid takes a
 * new card.
 */
#include "screens/videos/VideoCard.h"

#include "core/api/ImageUrl.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cornerRadius = 12;
// Used both for the title label and in textHeight; the two have to agree or the title is cut off
// or leaves a gap.
constexpr int titleLines = 2;

// The gradient to 30 % black and the round play button over the cover.
class CoverShade : public QWidget {
public:
    CoverShade(int radius, int icon, QWidget *parent) : QWidget(parent), m_radius(radius), m_icon(icon)
    {
        // The shade lies on top of the cover area and would otherwise be the widget that receives
        // every press there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 77));
        // The fill is square, but the gradient starts fully clear at the top, where the cover's
        // corners are rounded, so it hardly shows outside them.
        p.fillRect(rect(), shade);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 140));
        p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), m_radius, m_radius);
        // The icon stands 2 px right of the centre: with a width of 320 and an icon of 32 its left
        // edge is at 144 + 2 = 146.
        p.drawPixmap(QPoint((width() - m_icon) / 2 + 2, (height() - m_icon) / 2),
                     lineIcon(LineIcon::play, Qt::white, m_icon).pixmap(m_icon, m_icon));
    }

private:
    int m_radius;
    int m_icon;
};

// A count of 1200 reads "1200" in a grid cell and "1200次播放" on a list card.
QString countText(qint64 playCount, bool grid)
{
    return grid ? QString::number(playCount) : QString::number(playCount) + QStringLiteral("次播放");
}
} // namespace

VideoCard::VideoCard(VideoItem item, bool grid, QWidget *parent) : QWidget(parent), m_item(std::move(item)), m_grid(grid)
{
    setObjectName(QStringLiteral("videoCard"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#videoCard { background-color: %1; border-radius: %2px; }")
                      .arg(Theme::card.name())
                      .arg(cornerRadius));
    const int font = grid ? 11 : 12;
    const int icon = 12;

    m_coverArea = new QWidget(this);
    m_coverArea->setObjectName(QStringLiteral("videoCoverArea"));
    m_coverArea->setAttribute(Qt::WA_StyledBackground);
    m_coverArea->setStyleSheet(QStringLiteral("#videoCoverArea { background-color: %1; border-top-left-radius: %2px; border-top-right-radius: %2px; }")
                                   .arg(Theme::surface.name())
                                   .arg(cornerRadius));
    // A missing cover and an empty one are treated alike: the placeholder is made and m_cover
    // stays null, so users of cover() must check it.
    const QString cover = m_item.cover.value_or(QString());
    if (!cover.isEmpty()) {
        m_cover = new RemoteImage(m_coverArea);
        m_cover->setObjectName(QStringLiteral("videoCover"));
        m_cover->setFit(ImageFit::cover);
        m_cover->setCornerRadius(cornerRadius, RoundedCorners::top);
        m_cover->setShowsProgress(true);
        m_cover->setCursor(Qt::PointingHandCursor);
        m_cover->setAddress(completeImageUrl(cover));
    } else {
        auto *placeholder = lineIconLabel(LineIcon::videoLibrary, Theme::textDim, 40, m_coverArea);
        placeholder->setObjectName(QStringLiteral("videoNoCover"));
        placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_shade = new CoverShade(grid ? 24 : 28, grid ? 28 : 32, m_coverArea);

    m_text = new QWidget(this);
    auto *column = new QVBoxLayout(m_text);
    const int padding = grid ? 10 : 12;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(grid ? 0 : 8);
    auto *title = new LineLimitedLabel(titleLines, m_text);
    title->setObjectName(QStringLiteral("videoTitle"));
    Theme::applyText(title, Theme::font(grid ? 13 : 14, QFont::Medium), Qt::white);
    title->setFullText(m_item.title);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title = title;
    column->addWidget(m_title);
    // In a grid cell the spare height goes between the title and the counts, which keeps the
    // counts at the bottom.
    if (grid)
        column->addStretch(1);

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *eye = lineIconLabel(LineIcon::eye, Theme::textSecondary, icon, m_text);
    eye->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(eye);
    m_playCount = new QLabel(countText(m_item.playCount, grid), m_text);
    m_playCount->setObjectName(QStringLiteral("videoPlayCount"));
    m_playCount->setTextFormat(Qt::PlainText);
    m_playCount->setAttribute(Qt::WA_TransparentForMouseEvents);
    Theme::applyText(m_playCount, Theme::font(font), Theme::textSecondary);
    row->addWidget(m_playCount);
    row->addSpacing(16);
    m_like = new QPushButton(lineIcon(LineIcon::thumbUp, Theme::accent, icon), QString::number(m_item.good), m_text);
    m_like->setObjectName(QStringLiteral("videoLike"));
    m_like->setIconSize(QSize(icon, icon));
    m_like->setCursor(Qt::PointingHandCursor);
    m_like->setFont(Theme::font(font));
    m_like->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0; }")
                              .arg(Theme::accent.name()));
    connect(m_like, &QPushButton::clicked, this, &VideoCard::likeTapped);
    row->addWidget(m_like);
    row->addStretch(1);
    column->addLayout(row);
}

void VideoCard::setGood(qint64 good)
{
    // The item is kept in step with the label, so item() returns the new count as well.
    m_item.good = good;
    m_like->setText(QString::number(good));
}

// Adds up by hand what the constructor's layout needs, so paddings and spacing must be changed in
// both places. Two title lines are counted even for a short title, which gives all list cards of
// one width the same height; VideoCardGrid relies on that. With a line spacing of 20 and a count
// label of 16, a list card needs 24 + 40 + 8 + 16 + 4 = 92.
int VideoCard::textHeight() const
{
    const int padding = m_grid ? 10 : 12;
    return 2 * padding + titleLines * m_title->fontMetrics().lineSpacing() + (m_grid ? 0 : 8)
           + m_playCount->sizeHint().height() + 4;
}

int VideoCard::heightForWidth(int width) const
{
    // Uses the same integer 16:9 step as resizeEvent: a width of 328 gives a cover of 184, and the
    // text height is added to it.
    return width * 9 / 16 + textHeight();
}

void VideoCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Multiplying first matters in integer arithmetic, as 9 / 16 alone would be 0. A grid cell 213
    // high gets a cover of 127 and leaves 86 for the text.
    const int coverHeight = m_grid ? height() * 3 / 5 : width() * 9 / 16;
    m_coverArea->setGeometry(0, 0, width(), coverHeight);
    m_text->setGeometry(0, coverHeight, width(), height() - coverHeight);
    if (m_cover)
        m_cover->setGeometry(m_coverArea->rect());
    // The placeholder has no member of its own and is found by its object name, so the name must
    // match the one set in the constructor.
    for (QLabel *placeholder : m_coverArea->findChildren<QLabel *>(QStringLiteral("videoNoCover"), Qt::FindDirectChildrenOnly))
        placeholder->move((width() - placeholder->width()) / 2, (coverHeight - placeholder->height()) / 2);
    m_shade->setGeometry(m_coverArea->rect());
    m_shade->raise();
}

void VideoCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // Accepting the press keeps it from passing on to the parent widget.
    event->accept();
}

void VideoCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left press that is also released inside the card counts, so dragging off the card
    // cancels the tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        emit playTapped();
}
