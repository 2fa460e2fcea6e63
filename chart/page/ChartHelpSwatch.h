#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The sample of one mark in the chart's help legend, drawn in a 44 × 24 cell.
class ChartHelpSwatch : public QWidget {
    Q_OBJECT
public:
    enum class Kind { candle, line, dashed, badge, arrow, box, bar };

    struct Look {
        Kind kind = Kind::line;
        QColor colour;              // candle, line, dashed, bar; a box's fill; a badge's background
        QString text;               // badge and arrow
        QColor ink = Qt::white;     // a badge's text
        QColor border;              // a box's border
    };

    static constexpr QSize cellSize{44, 24};

    explicit ChartHelpSwatch(Look look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    QSize sizeHint() const override;

    // The candle sample: a wick through the middle and a body from 0.2 to 0.8 of the height.
    static void paintCandle(QPainter &p, const QRectF &box, const QColor &colour);
    // A badge's text, bold 10 px, on its background with 4 × 1 px padding, radius 2.
    static void paintBadge(QPainter &p, const QPointF &centre, const QString &text, const QColor &ink, const QColor &background);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
