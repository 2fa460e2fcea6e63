#pragma once

#include <QString>
#include <chrono>

class QWidget;

// Shows the message at the bottom of the screen's main window, queued behind
// one already showing. A screen that is gone (null) shows nothing.
void showSnackbar(QWidget *screen, const QString &text, std::chrono::milliseconds duration);

// For 2 s (Timings::toastShort).
void showToast(QWidget *screen, const QString &text);
// For 4 s (Timings::toastLong), for longer or more important messages.
void showLongToast(QWidget *screen, const QString &text);

// The back office's message: 2 s (Timings::toastShort), queued like the others;
// the user screens of broadcasts, messages and videos use it too.
void showAdminToast(QWidget *screen, const QString &text);
