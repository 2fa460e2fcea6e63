#pragma once

#include <QString>

// A position or duration in whole seconds: "MM:SS", and "H:MM:SS" from an
// hour on (65 minutes read 1:05:00, not 05:00).
QString videoTimeText(qint64 milliseconds);

// The address as the error view shows it: the first 80 characters and "..."
// when it is longer.
QString shortenedVideoUrl(const QString &url);

// The address without its query and fragment, for the log: a signed play
// address carries its authorisation there.
QString loggableVideoUrl(const QString &url);
