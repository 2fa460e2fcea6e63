#pragma once

#include <QList>
#include <QWidget>

class VideoCard;

// The cards laid out by hand in one column of list cards or a grid of cells
// at 0.75 width / height, 12 px apart, padded 16 / 8 / 16 / 24. Appending
// places only the new cards, so that a page costs its own cards only and the
// scroll place stays; a change of width or columns places them all.
class VideoCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellAspect = 0.75;
    static constexpr int gap = 12;

    explicit VideoCardGrid(QWidget *parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    void clear();
    void append(const QList<VideoCard *> &cards);
    const QList<VideoCard *> &cards() const { return m_cards; }
    // The small indicator after the last card while a page loads.
    void setLoadingMore(bool loading);
    QWidget *loadMoreIndicator() const { return m_more; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qsizetype from);
    QRect cellRect(qsizetype index, int *bottom) const;

    QList<VideoCard *> m_cards;
    int m_columns = 1;
    int m_placedWidth = -1;
    int m_contentBottom = 0;
    QWidget *m_more;
};
