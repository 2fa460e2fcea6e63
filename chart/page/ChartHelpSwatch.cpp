/*
 * Paints one small sample of a chart mark, centred in a cell of fixed size. The Look given at
 * construction decides everything: its kind selects a branch in paintEvent(), and each branch
 * reads only the fields it needs. The candle and badge painters take the painter and position from
 * outside, so badges elsewhere look the same.
 */
#include "chart/page/ChartHelpSwatch.h"

#include "core/ui/Theme.h"

#include <QPainter>

ChartHelpSwatch::ChartHelpSwatch(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    setFixedSize(cellSize);
}

QSize ChartHelpSwatch::sizeHint() const
{
    return cellSize;
}

// The wick spans the full height and the body the middle 60 % both ways: a 14 by 20 box gets a
// body of 8.4 by 12 starting at (2.8, 4).
void ChartHelpSwatch::paintCandle(QPainter &p, const QRectF &box, const QColor &colour)
{
    const double w = box.width(), h = box.height();
    p.setPen(QPen(colour, 1));
    p.drawLine(QPointF(box.left() + w / 2, box.top()), QPointF(box.left() + w / 2, box.top() + h));
    p.fillRect(QRectF(box.left() + 0.2 * w, box.top() + 0.2 * h, 0.6 * w, 0.6 * h), colour);
}

// Sizes the box from the text and leaves its font, pen and brush set on the painter.
void ChartHelpSwatch::paintBadge(QPainter &p, const QPointF &centre, const QString &text, const QColor &ink,
                                 const QColor &background)
{
    p.setFont(Theme::font(10, QFont::Bold));
    const QFontMetricsF metrics(p.font());
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
    box.moveCenter(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(box, 2, 2);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

void ChartHelpSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Converted to QRectF first, as QRect::center() rounds to whole pixels: a width of 22 gives 10
    // there, 11 here.
    const QPointF centre = QRectF(rect()).center();
    const auto centred = [&centre](double w, double h) {
        QRectF r(0, 0, w, h);
        r.moveCenter(centre);
        return r;
    };
    switch (m_look.kind) {
    case Kind::candle:
        paintCandle(p, centred(14, 20), m_look.colour);
        break;
    case Kind::line:
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.colour);
        p.drawRoundedRect(centred(30, 2), 1, 1);
        break;
    case Kind::dashed: {
        // Five dashes of 4 with four gaps of 2 make 28; they start at 0, 6, 12, 18 and 24.
        const QRectF row = centred(5 * 4 + 4 * 2, 2);
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(row.left() + i * 6, row.top(), 4, 2), m_look.colour);
        break;
    }
    case Kind::badge:
        paintBadge(p, centre, m_look.text, m_look.ink, m_look.colour);
        break;
    case Kind::arrow:
        p.setFont(Theme::font(14, QFont::Bold));
        p.setPen(QColor(0xFF, 0x44, 0x44));
        p.drawText(rect(), Qt::AlignCenter, m_look.text);
        break;
    case Kind::box:
        p.setPen(QPen(m_look.border, 1));
        p.setBrush(m_look.colour);
        p.drawRoundedRect(centred(28, 14), 1, 1);
        break;
    case Kind::bar: {
        QColor c = m_look.colour;
        // Replaces whatever alpha the look's colour had.
        c.setAlphaF(0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(centred(8, 16), 1, 1);
        break;
    }
    }
}
