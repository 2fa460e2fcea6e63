#include "core/upload/SecretMask.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

namespace {
const QString mask = QStringLiteral("***");

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The value of the hex digits at text[at, at + count), or -1.
int hexAt(QStringView text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// How many characters of the text, from `at`, spell the code point `units`
// (one code unit or a surrogate pair): as it stands, JSON-escaped ("\u002B",
// "\/") or percent-encoded; 0 when none does.
qsizetype codePointAt(QStringView text, qsizetype at, QStringView units)
{
    const QStringView rest = text.mid(at);
    if (rest.startsWith(units))
        return units.size();
    if (units == u"/" && rest.startsWith(u"\\/"))
        return 2;
    qsizetype pos = at;
    for (const QChar unit : units) {
        if (!text.mid(pos).startsWith(u"\\u") || hexAt(text, pos + 2, 4) != unit.unicode())
            break;
        pos += 6;
    }
    if (pos == at + 6 * units.size())
        return pos - at;
    pos = at;
    const QByteArray utf8 = units.toUtf8();
    for (const char byte : utf8) {
        if (pos >= text.size() || text[pos] != u'%' || hexAt(text, pos + 1, 2) != quint8(byte))
            return 0;
        pos += 3;
    }
    return pos - at;
}

// The length of the secret spelt at `at` in any mix of its escaped forms, or 0.
qsizetype secretAt(QStringView text, qsizetype at, QStringView secret)
{
    qsizetype pos = at;
    for (qsizetype i = 0; i < secret.size();) {
        const bool pair = secret[i].isHighSurrogate() && i + 1 < secret.size() && secret[i + 1].isLowSurrogate();
        const QStringView units = secret.mid(i, pair ? 2 : 1);
        const qsizetype n = codePointAt(text, pos, units);
        if (n == 0)
            return 0;
        pos += n;
        i += units.size();
    }
    return pos - at;
}

// The forms of a secret that are no spelling of its characters: its bytes in
// hex (either case, spaced or not) and in base64 (either alphabet, padded or not).
QStringList byteForms(const QString &secret)
{
    const QByteArray bytes = secret.toUtf8();
    QStringList forms;
    for (const QByteArray &hex : {bytes.toHex(), bytes.toHex(' ')})
        forms << QString::fromLatin1(hex) << QString::fromLatin1(hex.toUpper());
    for (const auto options : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        forms << QString::fromLatin1(bytes.toBase64(options));
        forms << QString::fromLatin1(bytes.toBase64(options | QByteArray::OmitTrailingEquals));
    }
    return forms;
}
} // namespace

QString maskSecrets(QString text, const QStringList &secrets)
{
    // Longer secrets first, so that one containing another is masked whole.
    QStringList ordered = secrets;
    ordered.removeAll(QString());
    std::sort(ordered.begin(), ordered.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : std::as_const(ordered)) {
        QString out;
        out.reserve(text.size());
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype n = secretAt(text, at, secret);
            if (n > 0) {
                out += mask;
                at += n;
            } else {
                out += text[at++];
            }
        }
        text = out;
        for (const QString &form : byteForms(secret))
            text.replace(form, mask, Qt::CaseInsensitive);
    }
    return text;
}

QString storageAnswerText(const QByteArray &body, const QStringList &secrets)
{
    QXmlStreamReader xml(body);
    QString code;
    QString message;
    bool isError = false;
    while (xml.readNextStartElement()) {
        if (!isError) {
            if (xml.name() != QLatin1String("Error"))
                break;
            isError = true;
            continue;
        }
        if (xml.name() == QLatin1String("Code"))
            code = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (xml.name() == QLatin1String("Message"))
            message = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    if (!isError)
        return maskSecrets(QString::fromUtf8(body), secrets);
    const QString text = code.trimmed().isEmpty() || message.trimmed().isEmpty()
                             ? code.trimmed() + message.trimmed()
                             : code.trimmed() + QStringLiteral(": ") + message.trimmed();
    return maskSecrets(text, secrets);
}
