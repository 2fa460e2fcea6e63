#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QTimer>
#include <chrono>

// Waits without blocking the event loop.
inline QCoro::Task<> delay(std::chrono::milliseconds ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}
