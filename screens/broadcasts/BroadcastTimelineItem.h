#pragma once

#include "core/api/MarketBroadcast.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>

class ParagraphLabel;
class QLabel;
class QPushButton;
class RemoteImage;

// One broadcast on the timeline: a dot on the left rail (with the line down
// to the next entry unless it is the last), and a card with the time, the
// text, the pictures and the like pill. A like is given once and never
// taken back; while it is under way the pill takes no taps.
class BroadcastTimelineItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 72;

    BroadcastTimelineItem(MarketBroadcast record, bool isLast, std::function<void(int)> onImageTap,
                          QWidget *parent = nullptr);

    const MarketBroadcast &record() const { return m_record; }
    bool isLast() const { return m_isLast; }
    bool liked() const { return m_liked; }
    bool likeInFlight() const { return m_likeInFlight; }
    // good + the local like − the like the server already counted.
    qint64 shownCount() const;

    QCoro::Task<> onLikeTap();

    QLabel *timeLabel() const { return m_time; }
    ParagraphLabel *messageLabel() const { return m_message; }
    QWidget *strip() const { return m_strip; }
    QList<RemoteImage *> thumbnails() const { return m_thumbnails; }
    QPushButton *likePill() const { return m_pill; }
    QLabel *countLabel() const { return m_count; }
    QWidget *likeSpinner() const { return m_spinner; }
    // The heart's colour as drawn now.
    QColor heartColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildStrip(QWidget *parent);
    QWidget *buildPill(QWidget *parent);
    void renderPill();

    MarketBroadcast m_record;
    bool m_isLast;
    std::function<void(int)> m_onImageTap;
    bool m_liked;
    bool m_likeInFlight = false;

    QWidget *m_card = nullptr;
    QLabel *m_time = nullptr;
    ParagraphLabel *m_message = nullptr;
    QWidget *m_strip = nullptr;
    QList<RemoteImage *> m_thumbnails;
    QPushButton *m_pill = nullptr;
    QLabel *m_heart = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_count = nullptr;
};
