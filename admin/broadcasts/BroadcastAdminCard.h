#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class AdminThumbnailRow;
class QLabel;
class QToolButton;

// One sent broadcast in the back office: its text, its pictures (tapped to
// open the picture dialog), the like count with the time, and the like and
// delete buttons. The entry is read by key as the server sent it.
class BroadcastAdminCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 60;

    explicit BroadcastAdminCard(const QJsonObject &entry, QWidget *parent = nullptr);

    qint64 quotesId() const { return m_quotesId; }
    // The entry changed in place (a like count the server answered).
    void setEntry(const QJsonObject &entry);

    QLabel *messageLabel() const { return m_message; }
    QLabel *footerLabel() const { return m_footer; }
    // Null when the entry has no pictures.
    AdminThumbnailRow *pictures() const { return m_pictures; }
    QToolButton *likeButton() const { return m_like; }
    QToolButton *deleteButton() const { return m_delete; }

signals:
    void likePressed(qint64 quotesId);
    void deletePressed(qint64 quotesId);
    void pictureTapped(const QString &address);

private:
    void showEntry(const QJsonObject &entry);

    qint64 m_quotesId = 0;
    QLabel *m_message = nullptr;
    AdminThumbnailRow *m_pictures = nullptr;
    QLabel *m_footer = nullptr;
    QToolButton *m_like = nullptr;
    QToolButton *m_delete = nullptr;
};
