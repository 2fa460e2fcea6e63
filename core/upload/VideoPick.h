#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// Asks the file-picker plug-in for one video file, without its contents
// (the upload streams it from disk); the path of the first file chosen, or
// none when the user cancels.
QCoro::Task<std::optional<QString>> pickVideoFile();
