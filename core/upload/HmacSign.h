#pragma once

#include <QString>

// Standard base64 (padded) of the HMAC-SHA1 of the text's UTF-8 bytes, keyed
// with the secret's UTF-8 bytes: the signature object storage checks.
QString signHmacBase64(const QString &secret, const QString &textToSign);
