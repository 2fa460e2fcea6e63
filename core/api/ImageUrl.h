#pragma once

#include <QString>
#include <QStringList>

// A stored picture address made loadable: the empty text and absolute
// "http://"/"https://" addresses as they stand, any other text after the
// image host prefix (a setting), with a "/" between when it lacks one.
QString completeImageUrl(const QString &address);

// The addresses of an "imgs" text: split at ",", each trimmed, empty parts dropped.
QStringList imageAddresses(const QString &imgs);
