#pragma once

#include "admin/questions/QuestionEntry.h"

#include <QList>
#include <QWidget>
#include <functional>

class AdminThumbnailRow;
class QLabel;
class RemoteImage;

// One message of a question's conversation: an operator's on the left after
// a "管" badge on a blue tint, the user's on the right on dark grey; its
// text, then its pictures as 80 × 80 thumbnails. A thumbnail's click gives
// its address as stored.
class QuestionBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 80;

    QuestionBubble(const QuestionReply &reply, std::function<void(const QString &address)> onPicture,
                   QWidget *parent = nullptr);

    bool fromOperator() const { return m_fromOperator; }
    QWidget *bubble() const { return m_bubble; }
    QLabel *adminBadge() const { return m_badge; }
    QLabel *contentLabel() const { return m_content; }
    QList<RemoteImage *> thumbnails() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_fromOperator;
    QWidget *m_bubble = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_content = nullptr;
    AdminThumbnailRow *m_pictures = nullptr;
};
