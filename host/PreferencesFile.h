#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <optional>

// The preferences on disk: one JSON object from stored key to a typed entry
// {"type": …, "value": …}, so that integers, doubles, booleans and lists of
// texts read back as the kind they were written with. Integers and doubles
// are kept as text: JSON numbers lose 64-bit integers and cannot hold NaN.
class PreferencesFile {
public:
    explicit PreferencesFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // A missing file reads as empty. One that cannot be read is moved aside
    // (".corrupt", logged) and reads as empty; an entry that cannot be read
    // is skipped with a log line. Copies left by a save that was killed
    // before its end are removed first.
    QVariantMap load() const;
    // Replaces the file at once (mode 0600); throws AppError on failure.
    void save(const QVariantMap &values) const;

    // One value as its typed entry; throws AppError for a kind it cannot keep.
    static QByteArray encodeEntry(const QVariant &value);
    static std::optional<QVariant> decodeEntry(const QJsonValue &entry);

private:
    void moveAside(const QString &reason) const;
    // A save's temporary copy ("<name>.XXXXXX", as QSaveFile names it) stays
    // when the process dies before the commit; it holds session data.
    void removeUnfinishedSaves() const;

    QString m_path;
};
