/*
 * Breaks items into lines by their size hints. arrange() does this both for measuring in
 * heightForWidth and for placing in setGeometry, so the two agree for the same width. The layout
 * owns the items it holds; takeAt hands ownership to the caller, and the destructor deletes what
 * is left.
 */
#include "core/ui/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const
{
    // The zero height is harmless: arrange() uses only the rectangle's top, left and width.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // The widest item: everything else may go to lines of its own.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    QList<QLayoutItem *> line;
    int lineWidth = 0;
    int lineHeight = 0;
    int y = area.top();
    // Items are placed only when their line is complete, since centring needs the height of its
    // tallest item.
    const auto endLine = [&] {
        if (place) {
            int x = area.left();
            for (QLayoutItem *item : line) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (lineHeight - hint.height()) / 2), hint));
                x += hint.width() + gap;
            }
        }
        if (!line.isEmpty())
            y += lineHeight + gap;
        line.clear();
        lineWidth = 0;
        lineHeight = 0;
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The first item of a line never wraps, so one wider than the area still gets a line. In
        // 100 px with a gap of 8, widths 40 and 40 take 88; a further 30 would need 126 and starts
        // a new line.
        if (!line.isEmpty() && lineWidth + gap + hint.width() > area.width())
            endLine();
        lineWidth += (line.isEmpty() ? 0 : gap) + hint.width();
        lineHeight = std::max(lineHeight, hint.height());
        line.append(item);
    }
    // The last line has no following item to end it.
    endLine();
    const QMargins m = contentsMargins();
    // Each ended line added a gap, so the last is taken off: two 20 px lines with a gap of 8 reach
    // 56 and use 48. Without items the negative result becomes 0.
    return std::max(0, y - gap - area.top()) + m.top() + m.bottom();
}
