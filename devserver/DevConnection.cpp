/*
 * Wraps one client's web socket. Incoming bytes are inflated if needed, parsed into an envelope,
 * recorded, signalled and handed to the server's dispatch. Outgoing envelopes are split into
 * packets; those that carry a request id pass the server's fault plan first, which may take over
 * their delivery.
 */
#include "devserver/DevConnection.h"

#include "core/base/AppError.h"
#include "core/link/Compression.h"
#include "core/base/Log.h"
#include "devserver/DevServer.h"

#include <QJsonDocument>
#include <QWebSocket>

namespace {
// Bounds incoming frames and whole messages, and is also handed to the inflater for compressed
// ones.
constexpr qsizetype kMaxMessageSize = 64 * 1024 * 1024;
}

DevConnection::DevConnection(DevServer *server, QWebSocket *socket)
    : QObject(server), m_server(server), m_socket(socket), m_path(socket->requestUrl().path())
{
    // Ties the socket's lifetime to this object, which in turn belongs to the server.
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageSize);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageSize);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &DevConnection::onBinaryMessage);
    connect(socket, &QWebSocket::disconnected, this, &DevConnection::closed);
}

bool DevConnection::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void DevConnection::push(const NetSocketMessage &message) { push(message, m_server->packetFormat()); }

void DevConnection::push(const NetSocketMessage &message, const PacketFormat &format)
{
    if (!isOpen())
        return;
    // True means that the fault plan has dealt with the reply, even if nothing was sent, so
    // sending here would add a second one.
    if (message.ClientRequestID && m_server->faults().deliver(*this, message, format))
        return;
    pushUnfaulted(message, format);
}

void DevConnection::pushUnfaulted(const NetSocketMessage &message, const PacketFormat &format)
{
    if (!isOpen())
        return;
    // Recorded once per envelope, however many packets it takes. A reply held back by a fault is
    // not listed unless it comes through here later.
    m_sentActions.append(message.DoAction);
    // The id is taken once for the whole envelope, so all its packets share it.
    for (const QByteArray &packet : PacketWriter::packets(m_nextMessageId++, message, format))
        sendRaw(packet);
}

void DevConnection::reply(const NetSocketMessage &request, bool success, std::optional<QJsonValue> body)
{
    NetSocketMessage answer;
    answer.DoAction = request.DoAction;
    answer.ClientRequestID = request.ClientRequestID;
    answer.Success = success;
    answer.Body = std::move(body);
    push(answer);
}

void DevConnection::sendRaw(const QByteArray &bytes)
{
    if (isOpen())
        m_socket->sendBinaryMessage(bytes);
}

void DevConnection::drop()
{
    if (m_socket)
        m_socket->abort();
}

void DevConnection::close(int code, const QString &reason)
{
    if (m_socket)
        m_socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

std::optional<NetSocketMessage> DevConnection::decode(const QByteArray &bytes, QByteArray &json) const
{
    // Clients compress from 256 bytes on and mark nothing: JSON text starts with "{".
    json = bytes;
    // The first byte alone decides: anything but "{" is treated as raw DEFLATE.
    if (!bytes.startsWith('{')) {
        auto inflated = compression::inflate(bytes, compression::Format::Raw, kMaxMessageSize);
        if (!inflated) {
            logLine(QStringLiteral("[devserver] message is neither JSON nor raw DEFLATE"));
            return std::nullopt;
        }
        json = std::move(*inflated);
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject()) {
        logLine(QStringLiteral("[devserver] message is no JSON object: ") + error.errorString());
        return std::nullopt;
    }
    return envelopeFromMap(doc.object());
}

void DevConnection::onBinaryMessage(const QByteArray &bytes)
{
    try {
        QByteArray json;
        const std::optional<NetSocketMessage> message = decode(bytes, json);
        // An unreadable message is logged in decode() and dropped; the connection stays open.
        if (!message)
            return;
        // Recording and signalling come before dispatch, so the request can still be read back
        // when its handler throws.
        m_received.append(*message);
        m_receivedJson.append(json);
        emit messageReceived(*message);
        m_server->dispatch(*this, *message);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[devserver] ") + m_path + QStringLiteral(": ") + errorText(e));
    }
}
