#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Asks the server for the video's playable address and opens the player over
// the current page; the back office's video list plays through it. Its
// messages are 4-second toasts at the screen.
QCoro::Task<> playVideoById(QWidget *screen, QString videoId, QString title);
