#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// One run of text in its own colour (and weight and size).
struct TextSegment {
    QString text;
    QColor colour;
    bool bold = false;
    double pixelSize = 0; // 0: the label's size

    bool operator==(const TextSegment &) const = default;
};

// A line of differently coloured texts, painted as plain text (no markup is
// read). Cheap to set again with the same segments.
class SegmentedLabel : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedLabel(double pixelSize, QWidget *parent = nullptr);

    void setSegments(QList<TextSegment> segments);
    const QList<TextSegment> &segments() const { return m_segments; }
    // The texts joined, for reading what is shown.
    QString text() const;
    void setBackground(const QColor &colour) { m_background = colour; update(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fontOf(const TextSegment &segment) const;

    double m_pixelSize;
    QList<TextSegment> m_segments;
    QColor m_background = Qt::transparent;
};
