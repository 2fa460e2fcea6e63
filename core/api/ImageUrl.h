#pragma once

#include <QString>
#include <QStringList>

// A stored picture address made loadable: the empty text and absolute
// "http://"/"https://" addresses as they stand, any other text after the
// image host prefix (a setting), with a "/" between when it lacks one. A
// relative address whose completed form would not name the image host
// (scheme, host and port; no user part) gives the empty text: nothing loads,
// and a thumbnail shows its broken-picture icon.
QString completeImageUrl(const QString &address);

// A picture address as it is saved: after one of the four bases (the image
// host prefix and the second picture host, each as "https://" and as
// "http://", in that order) the rest from its "/" on; a base not followed by
// "/" (another host whose name only begins alike) and any other address as
// it stands.
QString stripImageHost(const QString &address);

// Whether the URL names the image host of the prefix setting.
bool isOnImageHost(const QString &url);

// The addresses of an "imgs" text: split at the separator (the broadcasts
// use "|"), each trimmed, empty parts dropped.
QStringList imageAddresses(const QString &imgs, QChar separator = u',');
