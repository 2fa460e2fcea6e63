/*
 * Runs single-shot clocks against one reply and aborts it when one runs out. The connect clock
 * starts at construction; upload progress hands over to the send clock, and a sent request or any
 * sign from the server hands over to the receive clock. finished() stops them all, and the text of
 * a time-out stays in m_expired for the caller.
 */
#include "core/link/ReplyTimeouts.h"

ReplyTimeouts *ReplyTimeouts::watch(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                                    std::chrono::milliseconds receiveTimeout)
{
    return new ReplyTimeouts(reply, connectTimeout, receiveTimeout);
}

ReplyTimeouts *ReplyTimeouts::watchUpload(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                                          std::chrono::milliseconds sendTimeout,
                                          std::chrono::milliseconds receiveTimeout)
{
    auto *timeouts = new ReplyTimeouts(reply, connectTimeout, receiveTimeout);
    timeouts->m_send.setSingleShot(true);
    timeouts->m_send.setInterval(sendTimeout);
    connect(&timeouts->m_send, &QTimer::timeout, timeouts, [timeouts, sendTimeout] {
        timeouts->expire(QStringLiteral("Send time-out after %1 ms").arg(sendTimeout.count()));
    });
    connect(reply, &QNetworkReply::uploadProgress, timeouts, &ReplyTimeouts::sending);
    return timeouts;
}

ReplyTimeouts::ReplyTimeouts(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                             std::chrono::milliseconds receiveTimeout)
    : QObject(reply), m_reply(reply), m_receiveTimeout(receiveTimeout)
{
    m_connect.setSingleShot(true);
    m_receive.setSingleShot(true);
    connect(&m_connect, &QTimer::timeout, this, [this, connectTimeout] {
        expire(QStringLiteral("Connect time-out after %1 ms").arg(connectTimeout.count()));
    });
    connect(&m_receive, &QTimer::timeout, this, [this] {
        expire(QStringLiteral("Receive time-out after %1 ms").arg(m_receiveTimeout.count()));
    });
    // Any sign of life from the server also ends the connect phase: not every
    // protocol path reports the request as sent.
    connect(reply, &QNetworkReply::requestSent, this, &ReplyTimeouts::receiving);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyTimeouts::receiving);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyTimeouts::receiving);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyTimeouts::receiving);
    connect(reply, &QNetworkReply::finished, this, [this] {
        m_connect.stop();
        m_receive.stop();
        m_send.stop();
    });
    // A reply that has already finished will not emit finished() again, so no clock starts for it.
    if (!reply->isFinished())
        m_connect.start(connectTimeout);
}

void ReplyTimeouts::receiving()
{
    if (m_reply->isFinished())
        return;
    m_connect.stop();
    m_send.stop();
    m_receive.start(m_receiveTimeout);
}

void ReplyTimeouts::sending(qint64 sent, qint64 total)
{
    // Once the receive clock runs, late upload progress must not bring the send clock back. With
    // nothing sent yet, the connect clock keeps running.
    if (m_reply->isFinished() || m_receive.isActive() || sent <= 0)
        return;
    // At 10000 of 10000 bytes the wait for the answer begins; a negative total means the size is
    // unknown, so the send clock goes on.
    if (total >= 0 && sent >= total) {
        receiving();
        return;
    }
    m_connect.stop();
    m_send.start();
}

void ReplyTimeouts::expire(const QString &text)
{
    if (m_reply->isFinished())
        return;
    // Set before abort(), which makes the reply emit finished(), so that a handler of that signal
    // can read expiredText().
    m_expired = text;
    m_reply->abort();
}
