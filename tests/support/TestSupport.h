#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
