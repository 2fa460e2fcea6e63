#pragma once

#include <QString>
#include <QStringList>

// A stored picture address made loadable: the empty text and absolute
// "http://"/"https://" addresses as they stand, any other text after the
// image host prefix (a setting), with a "/" between when it lacks one. A
// joined address that would not reach the image host gives the empty text
// (nothing loads: the broken-picture icon).
QString completeImageUrl(const QString &address);

// Whether the URL is an http(s) address on the image host: the prefix's
// scheme, host and port, and no user part.
bool isOnImageHost(const QString &url);

// The addresses of an "imgs" text: split at ",", each trimmed, empty parts dropped.
QStringList imageAddresses(const QString &imgs);
