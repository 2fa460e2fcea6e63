#pragma once

#include <QScrollArea>

class QHBoxLayout;

// A row of thumbnails that scrolls sideways within its place, however many
// there are. It paints the colour it sits on itself: a scroll area's view
// that paints nothing keeps whatever was on screen before.
class ThumbnailStrip : public QScrollArea {
    Q_OBJECT
public:
    ThumbnailStrip(int height, int spacing, const QColor &background, QWidget *parent = nullptr);

    // After the thumbnails already there; the strip takes ownership.
    void addThumbnail(QWidget *thumbnail);
    // Takes every thumbnail out and deletes it.
    void clear();
    QList<QWidget *> thumbnails() const { return m_thumbnails; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QWidget *m_content;
    QHBoxLayout *m_row;
    QList<QWidget *> m_thumbnails;
};
