#pragma once

#include "core/link/NetSocketMessage.h"
#include "core/link/SocketService.h"

#include <QCoroTask>

// One request operation of the socket service: "未连接" at once when the
// control channel is down; a refused reply fails with the server's text, or
// with the operation's own text when the server gave none.
QCoro::Task<NetSocketMessage> requestOrFail(SocketService &socket, NetSocketMessage request, QString fallbackError,
                                            int timeoutMs = SocketService::defaultRequestTimeout());

// An envelope of that action whose Body is the given text (no code).
NetSocketMessage textRequest(const QString &action, const QString &body);
// An envelope of that action whose Body is the JSON text of the object, keys in their order.
NetSocketMessage jsonTextRequest(const QString &action, const OrderedJson &body);
