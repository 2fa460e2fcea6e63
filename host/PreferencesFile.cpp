/*
 * Turns preference values into typed JSON entries and back, and reads and replaces the file that
 * holds them. load() first clears leftovers of interrupted saves, then decodes entry by entry, so
 * one bad entry does not cost the others. A file that cannot be read or parsed goes to moveAside()
 * before the load answers empty, so that the next save does not overwrite it. save() encodes the
 * whole map before it opens anything for writing.
 */
#include "host/PreferencesFile.h"

#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/OrderedJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString typeKey = QStringLiteral("type");
const QString valueKey = QStringLiteral("value");
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

// The type names written here are the ones decodeEntry() looks for, so both must change together.
// The number 42 becomes type "int" with value "42", a text.
QByteArray PreferencesFile::encodeEntry(const QVariant &value)
{
    OrderedJson entry;
    switch (value.typeId()) {
    case QMetaType::QString:
        entry.add(typeKey, "text").add(valueKey, value.toString());
        break;
    // Both integer kinds share one entry type and read back as 64-bit. As a JSON double,
    // 9007199254740993 would turn into 9007199254740992; the text keeps the last digit.
    case QMetaType::LongLong:
    case QMetaType::Int:
        entry.add(typeKey, "int").add(valueKey, QString::number(value.toLongLong()));
        break;
    case QMetaType::Double:
        // The shortest form that reads back as the same double: 0.1 is stored as "0.1", without a
        // tail of rounding digits.
        entry.add(typeKey, "double").add(valueKey, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        break;
    case QMetaType::Bool:
        entry.add(typeKey, "bool").add(valueKey, value.toBool());
        break;
    case QMetaType::QStringList: {
        OrderedJsonArray list;
        for (const QString &text : value.toStringList())
            list.append(QJsonValue(text));
        entry.add(typeKey, "textList").add(valueKey, list);
        break;
    }
    default:
        throw AppError(QStringLiteral("cannot store a value of type ") + QString::fromLatin1(value.typeName()));
    }
    return entry.toJson();
}

// The type name and the JSON kind of the value must both fit, else the answer is nothing. An entry
// that is no object gives an empty type and ends there too.
std::optional<QVariant> PreferencesFile::decodeEntry(const QJsonValue &entry)
{
    const QJsonObject object = entry.toObject();
    const QString type = object.value(typeKey).toString();
    const QJsonValue value = object.value(valueKey);
    bool ok = false;
    if (type == QLatin1String("text") && value.isString())
        return QVariant(value.toString());
    if (type == QLatin1String("int") && value.isString()) {
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok)
            return QVariant(number);
    }
    if (type == QLatin1String("double") && value.isString()) {
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return QVariant(number);
    }
    if (type == QLatin1String("bool") && value.isBool())
        return QVariant(value.toBool());
    if (type == QLatin1String("textList") && value.isArray()) {
        QStringList list;
        for (const QJsonValue &e : value.toArray()) {
            // One element that is not a text rejects the whole list; dropping it alone would
            // quietly change the stored value.
            if (!e.isString())
                return std::nullopt;
            list.append(e.toString());
        }
        return QVariant(list);
    }
    return std::nullopt;
}

void PreferencesFile::removeUnfinishedSaves() const
{
    const QFileInfo info(m_path);
    const QDir folder = info.dir();
    // The wildcard below is only a first sieve; this pattern wants exactly six letters or digits
    // after the dot. For prefs.json it takes prefs.json.a1B2c3 but leaves prefs.json.corrupt,
    // whose ending has seven.
    const QRegularExpression copy(QLatin1Char('^') + QRegularExpression::escape(info.fileName())
                                  + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (copy.match(name).hasMatch() && QFile::remove(folder.filePath(name)))
            logLine(QStringLiteral("[preferences] removed the copy of an unfinished save: ") + name);
    }
}

QVariantMap PreferencesFile::load() const
{
    removeUnfinishedSaves();
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        moveAside(file.errorString());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before moveAside() may rename it.
    file.close();
    // An empty file counts as a parse error, unlike a missing one, and is moved aside.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        moveAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object"));
        return {};
    }
    QVariantMap values;
    const QJsonObject entries = doc.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (std::optional<QVariant> value = decodeEntry(it.value()))
            values.insert(it.key(), *value);
        else
            logLine(QStringLiteral("[preferences] skipped unreadable entry ") + it.key());
    }
    return values;
}

void PreferencesFile::moveAside(const QString &reason) const
{
    const QString aside = m_path + QStringLiteral(".corrupt");
    // QFile::rename does not replace an existing file, so the older copy has to go first; only the
    // latest unreadable file is kept.
    QFile::remove(aside);
    if (QFile::rename(m_path, aside))
        logLine(QStringLiteral("[preferences] cannot read %1 (%2); moved it to %3, starting empty").arg(m_path, reason, aside));
    else
        logLine(QStringLiteral("[preferences] cannot read %1 (%2) nor move it aside; starting empty").arg(m_path, reason));
}

void PreferencesFile::save(const QVariantMap &values) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("cannot create ") + folder);
        // A folder made here is open to its owner alone (mode 0700); one that already exists keeps
        // its permissions.
        QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner);
    }
    // A value that cannot be encoded throws here, while the file on disk is still untouched.
    OrderedJson entries;
    for (auto it = values.begin(); it != values.end(); ++it)
        entries.addRaw(it.key(), encodeEntry(it.value()));

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
    // Before any byte is written: the file holds session data.
    file.setPermissions(ownerOnly);
    // The result needs no check: QSaveFile remembers a failed write and commit() then fails,
    // leaving the old file in place.
    file.write(entries.toJson());
    if (!file.commit())
        throw AppError(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
}
