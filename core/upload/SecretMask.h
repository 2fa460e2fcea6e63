#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text with every occurrence of each non-empty secret replaced by "***",
// in whatever form it is written: as it stands, JSON-escaped, percent-encoded
// (or any mix of these), as its bytes in hex or in base64. Object storage
// echoes tokens, key ids and signatures in its answers.
QString maskSecrets(QString text, const QStringList &secrets);

// What of a storage answer's body may be logged or shown: of an error body
// only its "Code: Message" (it also repeats the text signed, as text and as
// bytes, the key id and the signature); any other body as it came. Secrets
// masked either way.
QString storageAnswerText(const QByteArray &body, const QStringList &secrets);
