/*
 * Holds a plan of faults by action name and carries them out when a reply of that action is about
 * to go out. Whatever it does send as a reply bypasses the plan, so that one fault cannot trigger
 * another. It can also flood a connection with live bar pushes, independent of the plan.
 */
#include "devserver/DevFaults.h"

#include "core/base/Log.h"
#include "devserver/ChartSeriesBook.h"
#include "devserver/DevConnection.h"

#include <QPointer>
#include <QTimer>

// A new fault replaces the one planned for the same action; 0 times cancels it.
void DevFaults::inject(const QString &doAction, Reply fault, int times)
{
    if (times == 0)
        m_planned.remove(doAction);
    else
        m_planned.insert(doAction, Planned{fault, times});
}

bool DevFaults::deliver(DevConnection &connection, const NetSocketMessage &reply, const PacketFormat &format)
{
    const auto it = m_planned.find(reply.DoAction);
    if (it == m_planned.end())
        return false;
    // Copied first, because the entry may be erased on the next line. A negative count is never
    // lowered and so stays planned.
    const Reply fault = it->fault;
    if (it->times > 0 && --it->times == 0)
        m_planned.erase(it);
    ++m_injected;
    logLine(QStringLiteral("[devserver] fault %1 on the reply to %2").arg(int(fault)).arg(reply.DoAction));

    switch (fault) {
    case Reply::silent:
        break;
    case Reply::late: {
        QPointer<DevConnection> target(&connection);
        // With the connection as context, the timer does not fire once that is destroyed.
        QTimer::singleShot(m_lateDelayMs, &connection, [target, reply, format] {
            if (target)
                target->pushUnfaulted(reply, format);
        });
        break;
    }
    case Reply::unknownId: {
        NetSocketMessage stray = reply;
        // A reply to request 7 is preceded by a copy with id 1000007.
        stray.ClientRequestID = reply.ClientRequestID.value_or(0) + 1000000;
        connection.pushUnfaulted(stray, format);
        connection.pushUnfaulted(reply, format);
        break;
    }
    case Reply::twice:
        connection.pushUnfaulted(reply, format);
        connection.pushUnfaulted(reply, format);
        break;
    case Reply::cutShort: {
        const QList<QByteArray> packets = PacketWriter::packets(connection.nextMessageId(), reply, format);
        const QByteArray &first = packets.first();
        // Keeps the first 24 bytes and half of the rest: of a 124 byte packet, 24 + 50 = 74 bytes
        // go out.
        connection.sendRaw(first.first(24 + (first.size() - 24) / 2));
        break;
    }
    case Reply::close:
        connection.drop();
        break;
    case Reply::refused: {
        NetSocketMessage refusal = reply;
        refusal.Success = false;
        refusal.Body = QJsonValue(busyText);
        connection.pushUnfaulted(refusal, format);
        break;
    }
    }
    return true;
}

void DevFaults::flood(DevConnection &connection, ChartSeriesBook &book, const QStringList &codes, int count)
{
    int sent = 0;
    // Only matching pushes count, so the codes must yield at least one of them for the loop to
    // end.
    while (sent < count) {
        for (const QString &code : codes) {
            for (const NetSocketMessage &push : book.livePushes(code)) {
                if (!push.DoAction.startsWith(QLatin1String("LastChangedKLine")))
                    continue;
                connection.push(push);
                if (++sent == count)
                    return;
            }
        }
    }
}
