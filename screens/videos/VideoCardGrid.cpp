/*
 * Positions video cards by computed geometry instead of a layout. cellRect derives a card's place
 * from its index, the current width and the column count; place applies it from a given index on
 * and then sets the minimum height, which gives the surrounding scroll area its range.
 */
#include "screens/videos/VideoCardGrid.h"

#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "screens/videos/VideoCard.h"

namespace {
constexpr int padLeft = 16, padTop = 8, padRight = 16, padBottom = 24;
constexpr int listGap = 12; // below each list card
constexpr int moreHeight = 40;
} // namespace

VideoCardGrid::VideoCardGrid(QWidget *parent) : QWidget(parent), m_more(new ProgressSpinner(20, Theme::accent, this))
{
    setObjectName(QStringLiteral("videoGrid"));
    m_more->setObjectName(QStringLiteral("loadMoreIndicator"));
    m_more->hide();
}

void VideoCardGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    place(0);
}

void VideoCardGrid::clear()
{
    // The cards are deleted at once, so pointers taken earlier from cards() must not be used
    // afterwards.
    qDeleteAll(m_cards);
    m_cards.clear();
    place(0);
}

void VideoCardGrid::append(const QList<VideoCard *> &cards)
{
    const qsizetype from = m_cards.size();
    for (VideoCard *card : cards) {
        card->setParent(this);
        m_cards.append(card);
    }
    // If the width has changed since the last placement, the older cards stand wrong too and all
    // are placed again.
    if (m_placedWidth != width())
        place(0);
    else
        place(from);
    for (VideoCard *card : cards)
        card->show();
}

void VideoCardGrid::setLoadingMore(bool loading)
{
    m_more->setVisible(loading);
    place(m_cards.size());
}

QRect VideoCardGrid::cellRect(qsizetype index, int *bottom) const
{
    const int inner = std::max(1, width() - padLeft - padRight);
    if (m_columns <= 1) {
        // List cards all have one height at one width.
        const int h = m_cards.isEmpty() ? 0 : m_cards.first()->heightForWidth(inner);
        const QRect r(padLeft, padTop + int(index) * (h + listGap), inner, h);
        *bottom = r.bottom() + 1 + listGap;
        return r;
    }
    // At a width of 700 with two columns, inner is 668 and a cell (668 - 12) / 2 = 328 by 437;
    // index 3 lands at x 356, y 457.
    const int cellWidth = std::max(1, (inner - gap * (m_columns - 1)) / m_columns);
    const int cellHeight = int(cellWidth / cellAspect);
    const int row = int(index / m_columns), column = int(index % m_columns);
    const QRect r(padLeft + column * (cellWidth + gap), padTop + row * (cellHeight + gap), cellWidth, cellHeight);
    *bottom = r.bottom() + 1;
    return r;
}

void VideoCardGrid::place(qsizetype from)
{
    m_placedWidth = width();
    int bottom = padTop;
    if (from > 0 && from <= m_cards.size())
        cellRect(from - 1, &bottom);
    for (qsizetype i = from; i < m_cards.size(); ++i)
        m_cards[i]->setGeometry(cellRect(i, &bottom));
    // Needed when the loop placed nothing, as when only the indicator changes.
    if (!m_cards.isEmpty())
        cellRect(m_cards.size() - 1, &bottom);
    if (m_more->isVisible()) {
        m_more->move((width() - m_more->width()) / 2, bottom + (moreHeight - m_more->height()) / 2);
        bottom += moreHeight;
    }
    m_contentBottom = bottom + padBottom;
    setMinimumHeight(m_contentBottom);
}

void VideoCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // place changes the minimum height, so reacting to height changes too would repeat the work
    // for nothing.
    if (width() != m_placedWidth)
        place(0);
}
