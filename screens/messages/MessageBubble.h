#pragma once

#include "core/api/MessageRecords.h"

#include <QWidget>
#include <functional>

class QGridLayout;
class ParagraphLabel;
class QLabel;
class RemoteImage;

// One message of the conversation: an operator's on the left with "管理员",
// the user's own on the right with "我"; the text (selectable), its pictures
// as 100 × 100 thumbnails and the time under the bubble.
class MessageBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 100;
    static constexpr qreal maxWidthShare = 0.72;

    MessageBubble(const MessageReply &reply, std::function<void(const QString &address)> onImageTap,
                  QWidget *parent = nullptr);

    // "MM-dd HH:mm"; empty for none.
    static QString timeText(const std::optional<QDateTime> &time);

    // The widest the bubble may be (72 % of the window).
    void setMaxBubbleWidth(int width);

    const MessageReply &reply() const { return m_reply; }
    QLabel *roleLabel() const { return m_role; }
    ParagraphLabel *contentLabel() const { return m_content; }
    QLabel *timeLabel() const { return m_time; }
    QWidget *bubble() const { return m_bubble; }
    QList<RemoteImage *> thumbnails() const { return m_thumbnails; }

private:
    void placeThumbnails();

    MessageReply m_reply;
    QWidget *m_bubble;
    QLabel *m_role;
    ParagraphLabel *m_content = nullptr;
    QLabel *m_time = nullptr;
    QWidget *m_pictures = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<RemoteImage *> m_thumbnails;
    int m_columns = 0;
};
