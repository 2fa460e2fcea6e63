#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class DevConnection;
class DevObjectStorage;
class DevServer;
class DevSessions;
struct NetSocketMessage;

// The operators' market commentary: as the users read it, "GetMarketBroadcast"
// (every entry in server order, hasLiked for the signed-in account) and
// "UserLikeBroadcast" (once per account and entry); as the operators keep
// it, "AdminQuotesList" (pages, newest first), "AdminAddQuotes",
// "AdminRemoveQuotes" and "AdminLikeBroadcast" (each press counts, answered
// {"good": n}). Some seeded entries are written with capitalised keys and
// "\u" escapes for the users as older server versions did; their pictures
// come from the object-storage stand-in, one of them missing.
class DevBroadcasts {
public:
    struct Entry {
        qint64 id = 0;
        QString message;
        QStringList pictures; // as stored: "/" + the object key, or an absolute address
        QString createTime;
        qint64 good = 0;
        bool capitalised = false; // "QuotesId", "Message", "CreateTime", "Good"
        QSet<QString> likedBy;    // phones
    };

    DevBroadcasts(DevSessions &sessions, DevObjectStorage &storage) : m_sessions(sessions), m_storage(storage) {}

    void install(DevServer &server);
    // The entries and their pictures; called once the storage listens (the addresses name its port).
    void seed();

    const QList<Entry> &entries() const { return m_entries; }
    // A new entry in front, as "AdminAddQuotes" makes it; gives its id.
    qint64 add(const QString &message, const QStringList &pictures);
    static constexpr int seededCount = 50;
    // Knob: GetMarketBroadcast answered with Success false.
    void setRefused(bool refused) { m_refused = refused; }
    // Knob: "AdminQuotesList" claims this "totalCount" in place of the entries'
    // count, as a server whose count has gone wrong.
    void setClaimedTotal(std::optional<double> total) { m_claimedTotal = total; }

    static inline const QString missingPicture = QStringLiteral("seed/broadcast-missing.png");

private:
    void list(DevConnection &connection, const NetSocketMessage &request);
    void like(DevConnection &connection, const NetSocketMessage &request);
    void adminList(DevConnection &connection, const NetSocketMessage &request);
    void adminAdd(DevConnection &connection, const NetSocketMessage &request);
    void adminRemove(DevConnection &connection, const NetSocketMessage &request);
    void adminLike(DevConnection &connection, const NetSocketMessage &request);
    Entry *byId(qint64 id);
    // The address as the users get it: relative ones on the storage stand-in.
    QString absoluteUrl(const QString &address) const;

    DevSessions &m_sessions;
    DevObjectStorage &m_storage;
    QList<Entry> m_entries;
    bool m_refused = false;
    std::optional<double> m_claimedTotal;
};
