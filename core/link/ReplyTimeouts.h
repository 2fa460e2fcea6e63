#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// Aborts a network reply that does not get its request out within the
// connect time-out, or that then stays silent longer than the receive
// time-out (the receive clock restarts with every byte that arrives).
// Lives as a child of the reply, so it goes away with it.
class ReplyTimeouts : public QObject {
public:
    static ReplyTimeouts *watch(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                                std::chrono::milliseconds receiveTimeout);

    // An upload: after the connect time-out, the body must keep moving (the
    // send clock restarts with every part written), then the receive clock runs.
    static ReplyTimeouts *watchUpload(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                                      std::chrono::milliseconds sendTimeout, std::chrono::milliseconds receiveTimeout);

    // The failure text when a time-out aborted the reply, else empty.
    QString expiredText() const { return m_expired; }

private:
    ReplyTimeouts(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                  std::chrono::milliseconds receiveTimeout);
    void receiving();
    void sending(qint64 sent, qint64 total);
    void expire(const QString &text);

    QNetworkReply *m_reply;
    std::chrono::milliseconds m_receiveTimeout;
    QTimer m_connect;
    QTimer m_receive;
    QTimer m_send;
    QString m_expired;
};
