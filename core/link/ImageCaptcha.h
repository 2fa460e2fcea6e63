#pragma once

#include <QCoroTask>
#include <QString>

class SocketService;

// Asks the server for an image captcha on the control channel; answers the
// picture as Base64 text. The answer is bound to the connection it came on.
QCoro::Task<QString> getImageCode(SocketService &socket);
