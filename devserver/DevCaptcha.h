#pragma once

#include <QString>

class DevServer;

// The answer the devserver's captcha picture shows.
inline const QString devCaptchaAnswer = QStringLiteral("2580");

// The captcha picture (PNG) as Base64 text.
QString devCaptchaImageBase64();

// Answers "GetImageCode" with the captcha picture.
void installCaptchaHandler(DevServer &server);
