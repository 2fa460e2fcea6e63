#pragma once

#include "core/link/NetSocketMessage.h"
#include "devserver/PacketWriter.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DevConnection;
class ChartSeriesBook;

// Faults the devserver puts into its replies on purpose, so that tests can
// check how the client recovers from a server or network that misbehaves.
// Every fault is off until injected; each injection holds for a count of replies.
class DevFaults {
public:
    enum class Reply {
        silent,    // no reply at all
        late,      // the reply after lateDelay (past the request's time-out in tests)
        unknownId, // first a copy carrying an id no request has, then the reply
        twice,     // the same reply two times
        cutShort,  // the reply's first packet cut off in the middle of its payload
        close,     // the connection ends instead of the reply
        refused,   // Success false with a busy text instead of the reply
    };

    // The next `times` replies of this DoAction get the fault; -1: every one.
    void inject(const QString &doAction, Reply fault, int times = 1);
    void clear() { m_planned.clear(); }
    void setLateDelay(int ms) { m_lateDelayMs = ms; }
    static inline const QString busyText = QStringLiteral("服务器繁忙，请稍后再试");
    // How many faults were carried out so far.
    int injectedCount() const { return m_injected; }

    // Sends a reply with its due fault. False: none is due, send as usual.
    bool deliver(DevConnection &connection, const NetSocketMessage &reply, const PacketFormat &format);

    // Pushes `count` live bar increments in one burst, round robin over the
    // codes, faster than any client can draw them.
    static void flood(DevConnection &connection, ChartSeriesBook &book, const QStringList &codes, int count);

private:
    struct Planned {
        Reply fault;
        int times;
    };
    QHash<QString, Planned> m_planned;
    int m_lateDelayMs = 500;
    int m_injected = 0;
};
