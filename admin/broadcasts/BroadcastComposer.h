#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class AdminThumbnailRow;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

// The writing end of the broadcast page: the strip of uploaded pictures, the
// picture button, the text and the send button. Pictures upload one after
// another while the text is written; a broadcast may go out while they still
// upload, with the ones done so far. Enter (or Ctrl+Enter) sends, Shift+Enter
// breaks the line.
class BroadcastComposer : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripThumbnail = 64;

    explicit BroadcastComposer(QWidget *parent = nullptr);

    // Picks pictures and uploads them in order; nothing while an upload runs.
    QCoro::Task<> pickAndUploadImages();
    // Sends the trimmed text with the uploaded pictures; nothing while a send runs.
    QCoro::Task<> sendBroadcast();

    bool uploading() const { return m_uploading; }
    bool sending() const { return m_sending; }
    const QStringList &uploadedImages() const { return m_uploadedImages; }

    QPlainTextEdit *input() const { return m_input; }
    QToolButton *pictureButton() const { return m_pictureButton; }
    QToolButton *sendButton() const { return m_sendButton; }
    QWidget *pictureSpinner() const { return m_pictureSpinner; }
    QWidget *sendSpinner() const { return m_sendSpinner; }
    // The strip of uploaded pictures; hidden while there are none.
    QScrollArea *strip() const { return m_strip; }
    AdminThumbnailRow *stripRow() const { return m_stripRow; }

signals:
    // A broadcast went out (the list loads its first page again).
    void sent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renderButtons();
    void renderStrip();

    QStringList m_uploadedImages;
    bool m_uploading = false;
    bool m_sending = false;
    // Counts the drafts sent: an upload that ends after its draft went out
    // does not join the next one.
    quint64 m_draft = 0;

    QScrollArea *m_strip = nullptr;
    AdminThumbnailRow *m_stripRow = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QToolButton *m_pictureButton = nullptr;
    QWidget *m_pictureSpinner = nullptr;
    QToolButton *m_sendButton = nullptr;
    QWidget *m_sendSpinner = nullptr;
};
