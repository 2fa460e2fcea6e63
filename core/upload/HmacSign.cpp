#include "core/upload/HmacSign.h"

#include <QMessageAuthenticationCode>

QString signHmacBase64(const QString &secret, const QString &textToSign)
{
    const QByteArray mac =
        QMessageAuthenticationCode::hash(textToSign.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(mac.toBase64());
}
