/*
 * Scans JSON text with a small recursive reader that moves one cursor forward and never builds a
 * document of the whole. One entry point cuts a member's value out as the exact bytes received,
 * the other prints a value in its generic form. Both use the same value reader, which works as a
 * mere skipper when it gets no output to fill. After a failed read the cursor may stand anywhere,
 * so the callers give up at once instead of trying again.
 */
#include "core/link/JsonSource.h"

#include <QJsonArray>
#include <cctype>
#include <QJsonDocument>
#include <QStringList>

namespace jsonSource {

namespace {

// A cursor over JSON text; each read gives false on malformed input.
struct Reader {
    // A view only: the bytes belong to the caller and must outlive the reader.
    QByteArrayView text;
    qsizetype at = 0;

    void skipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    // Leading space is consumed even when the character does not match, but the character itself
    // is left in place.
    bool peek(char c)
    {
        skipSpace();
        return at < text.size() && text[at] == c;
    }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++at;
        return true;
    }

    // A string token; its decoded text when asked for.
    bool string(QString *decoded)
    {
        skipSpace();
        const qsizetype start = at;
        if (at >= text.size() || text[at] != '"')
            return false;
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\') {
                // The byte after a backslash is stepped over, so the escaped quote in "a\"b" does
                // not end the string.
                ++at;
            } else if (text[at] == '"') {
                ++at;
                // Without a target only the end of the token matters, and the decoding is spared.
                if (!decoded)
                    return true;
                // Qt decodes the escapes of a one-element list.
                const QByteArray list = '[' + text.sliced(start, at - start).toByteArray() + ']';
                QJsonParseError error;
                const QJsonDocument doc = QJsonDocument::fromJson(list, &error);
                if (error.error != QJsonParseError::NoError)
                    return false;
                *decoded = doc.array().at(0).toString();
                return true;
            }
        }
        return false;
    }

    // Any value, skipped; with out, its generic text.
    bool value(QString *out, int depth = 0)
    {
        // Each nested list or object adds one level of recursion, so the limit bounds the stack
        // that deeply nested input can use: depth 512 is still read, 513 fails.
        if (depth > 512)
            return false;
        skipSpace();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '"')
            return string(out);
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            ++at;
            QStringList parts;
            // The empty container is handled first, so the loop can demand an item after each
            // comma: "[1,]" fails because no value starts at the bracket.
            if (!take(object ? '}' : ']')) {
                do {
                    QString key, item;
                    if (object && (!string(out ? &key : nullptr) || !take(':')))
                        return false;
                    if (!value(out ? &item : nullptr, depth + 1))
                        return false;
                    // The text {"a":[1,2.50]} comes out as {a: [1, 2.50]}, with the number's last
                    // zero kept.
                    if (out)
                        parts.append(object ? key + QStringLiteral(": ") + item : item);
                } while (take(','));
                if (!take(object ? '}' : ']'))
                    return false;
            }
            if (out)
                *out = (object ? u'{' : u'[') + parts.join(QStringLiteral(", ")) + (object ? u'}' : u']');
            return true;
        }
        // A number or a literal: as written.
        const qsizetype start = at;
        while (at < text.size() && (std::isalnum(uchar(text[at])) || text[at] == '-' || text[at] == '+' || text[at] == '.'))
            ++at;
        const QByteArray word = text.sliced(start, at - start).toByteArray();
        if (word.isEmpty())
            return false;
        if (word != "true" && word != "false" && word != "null") {
            bool ok = false;
            word.toDouble(&ok);
            if (!ok || !(std::isdigit(uchar(word.back()))) || word.startsWith('+'))
                return false;
        }
        if (out)
            *out = QString::fromLatin1(word);
        return true;
    }
};

} // namespace

std::optional<QByteArray> member(QByteArrayView objectText, QStringView key)
{
    Reader r{objectText};
    if (!r.take('{'))
        return std::nullopt;
    std::optional<QByteArray> found;
    if (r.take('}'))
        return found;
    do {
        QString name;
        if (!r.string(&name) || !r.take(':'))
            return std::nullopt;
        r.skipSpace();
        const qsizetype start = r.at;
        if (!r.value(nullptr))
            return std::nullopt;
        // The key is compared in its decoded form. The slice runs from the value's first byte to
        // just past its last, so the space around the value is left out.
        if (name == key)
            found = objectText.sliced(start, r.at - start).toByteArray(); // the last of duplicates, as Qt reads them
    } while (r.take(','));
    if (!r.take('}'))
        return std::nullopt;
    return found;
}

std::optional<QString> genericText(QByteArrayView json)
{
    Reader r{json};
    QString out;
    if (!r.value(&out))
        return std::nullopt;
    r.skipSpace();
    // Anything but space after the value makes the text invalid, so "1 2" gives nothing.
    if (r.at != json.size())
        return std::nullopt;
    return out;
}

} // namespace jsonSource
