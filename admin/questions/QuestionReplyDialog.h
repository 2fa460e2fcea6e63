#pragma once

#include "core/ui/OverlayDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <functional>

class AdminThumbnailRow;
class QLabel;
class QToolButton;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "回复: account": the operator's answer to one question, text and pictures.
// Pictures upload one after another while the button is locked; "发送"
// sends the text with the pictures uploaded so far, once at a time. A sent
// reply closes the dialog and runs onSent while the page still exists.
class QuestionReplyDialog : public OverlayDialog {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 64;

    QuestionReplyDialog(QWidget *page, qint64 questionId, const QString &account, std::function<void()> onSent);

    QPlainTextEdit *input() const { return m_input; }
    QPushButton *pictureButton() const { return m_pictures; }
    QPushButton *sendButton() const { return m_send; }
    const QStringList &uploadedImages() const { return m_uploaded; }
    bool isUploading() const { return m_uploading; }
    bool isSending() const { return m_sending; }
    AdminThumbnailRow *thumbnailRow() const { return m_thumbnails; }
    // The cross of the thumbnail at that index; null when none.
    QToolButton *removeButton(int index) const;

    void pickPictures();
    void send();

private:
    QWidget *buildContent();
    QCoro::Task<> runPick();
    QCoro::Task<> runSend();
    void renderPictures();

    QPointer<QWidget> m_page;
    qint64 m_questionId;
    std::function<void()> m_onSent;
    QStringList m_uploaded;
    bool m_uploading = false;
    bool m_sending = false;
    QPlainTextEdit *m_input = nullptr;
    QPushButton *m_pictures = nullptr;
    QPushButton *m_send = nullptr;
    AdminThumbnailRow *m_thumbnails = nullptr;
};
