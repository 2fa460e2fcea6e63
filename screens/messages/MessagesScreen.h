#pragma once

#include "core/ui/LoadStateStack.h"
#include "core/api/MessageRecords.h"
#include "core/upload/PickedImage.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class EmptyState;
class MessageBubble;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RemoteImage;
class ThumbnailStrip;

// "/message": the user's one conversation with the operators as chat
// bubbles, and the composer that asks a first question or follows up, with
// pictures uploaded straight to object storage.
class MessagesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MessagesScreen(QWidget *parent = nullptr);
    ~MessagesScreen() override;

    // The questions, then the conversation of the first one; scrolls to the end.
    QCoro::Task<> loadMessages();
    // The composer's text and pictures as a new question or a follow-up.
    QCoro::Task<> sendUserMessage();
    // Picks pictures and uploads them one after another.
    QCoro::Task<> pickAndUploadImages();

    bool loading() const { return m_loading; }
    bool sending() const { return m_sending; }
    bool uploading() const { return m_uploading; }
    std::optional<qint64> questionId() const { return m_questionId; }
    QStringList uploadedImages() const { return m_uploadedImages; }

    QToolButton *backButton() const { return m_back; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLineEdit *input() const { return m_input; }
    QToolButton *pictureButton() const { return m_pictureButton; }
    QToolButton *sendButton() const { return m_sendButton; }
    QWidget *progressView() const { return m_body->progressView(); }
    QLabel *errorLabel() const { return m_body->errorLabel(); }
    QPushButton *retryButton() const { return m_body->retryButton(); }
    EmptyState *emptyState() const { return m_empty; }
    QScrollArea *list() const { return m_list; }
    QList<MessageBubble *> bubbles() const { return m_bubbles; }
    // The composer's strip of uploaded pictures and their remove badges.
    ThumbnailStrip *strip() const { return m_strip; }
    QList<RemoteImage *> stripThumbnails() const;
    QList<QToolButton *> stripBadges() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildComposer();
    void render();
    void renderStrip();
    void renderComposer();
    void scrollToEnd();
    void openImage(const QString &address);

    bool m_loading = true;
    std::optional<QString> m_errorText;
    std::optional<qint64> m_questionId;
    std::optional<MessageThread> m_thread;
    QStringList m_uploadedImages;
    bool m_sending = false;
    bool m_uploading = false;
    bool m_started = false;
    quint64 m_loadGeneration = 0;

    QToolButton *m_back = nullptr;
    QToolButton *m_refresh = nullptr;
    LoadStateStack *m_body = nullptr;
    EmptyState *m_empty = nullptr;
    QScrollArea *m_list = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<MessageBubble *> m_bubbles;
    ThumbnailStrip *m_strip = nullptr;
    QLineEdit *m_input = nullptr;
    QToolButton *m_pictureButton = nullptr;
    QWidget *m_pictureSpinner = nullptr;
    QToolButton *m_sendButton = nullptr;
    QWidget *m_sendSpinner = nullptr;
};
