#pragma once

#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <chrono>

class QLabel;

// The one message bar at the bottom of a main window. Messages queue behind
// the one showing and each stays for its own duration.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    // The overlay of the main window that the widget belongs to, made on first use.
    // Dialogs hand over to the window they were opened from.
    static ToastOverlay *of(QWidget *widget);

    void enqueue(const QString &text, std::chrono::milliseconds duration);

    // The message on screen; empty when none is showing.
    QString currentText() const;
    int queued() const { return int(m_queue.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastOverlay(QWidget *window);
    void showNext();
    void place();

    struct Message {
        QString text;
        std::chrono::milliseconds duration;
    };
    QWidget *m_window;
    QLabel *m_label;
    QTimer m_timer;
    QQueue<Message> m_queue;
};
