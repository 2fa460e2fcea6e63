#pragma once

#include "core/api/VideoItem.h"

#include <QWidget>

class QLabel;
class QPushButton;
class RemoteImage;

// One video of the list: the cover (or a placeholder) under a play button,
// the title, the play count and the like group. As a list card (one column)
// the cover is 16:9 above the text; as a grid card it takes 3/5 of the
// height. A tap anywhere plays, except on the like group, which likes.
class VideoCard : public QWidget {
    Q_OBJECT
public:
    VideoCard(VideoItem item, bool grid, QWidget *parent = nullptr);

    const VideoItem &item() const { return m_item; }
    bool isGrid() const { return m_grid; }
    void setGood(qint64 good);
    // The card's height at that width (list cards; grid cells follow their ratio).
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    RemoteImage *cover() const { return m_cover; }
    QWidget *coverArea() const { return m_coverArea; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *playCountLabel() const { return m_playCount; }
    QPushButton *likeGroup() const { return m_like; }

signals:
    void playTapped();
    void likeTapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textHeight() const;

    VideoItem m_item;
    bool m_grid;
    bool m_pressed = false;
    QWidget *m_coverArea = nullptr;
    RemoteImage *m_cover = nullptr;
    QWidget *m_shade = nullptr;
    QWidget *m_text = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_playCount = nullptr;
    QPushButton *m_like = nullptr;
};
