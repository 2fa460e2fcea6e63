#pragma once

#include <QCoroTask>
#include <QString>

// True for an absolute "http" or "https" address with a host: the only kind
// taken from the server or from users that the program opens.
bool isWebUrl(const QString &url);

// Opens the address in the system's default browser through the URL-launcher
// plug-in. Fails with AppError when the address is no web address, when the
// plug-in fails or when it reports that it could not open it.
QCoro::Task<> launchUrl(QString url);
