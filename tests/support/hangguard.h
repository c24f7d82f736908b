#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// A step of a test that may never end (a text laid out for ever): when it is still running
// after the time given, the test program says which step it was and ends as failed, so that a
// hang fails the test at once instead of holding ctest until its timeout.
class HangGuard
{
public:
    explicit HangGuard(const QString& step, int milliseconds = defaultMilliseconds());
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // Far above what the guarded steps take, sanitized builds included.
    static int defaultMilliseconds();

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher;
};
