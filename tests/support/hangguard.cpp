/*
 * A watcher thread waits on a condition variable until the destructor sets the flag or the time
 * runs out.
 */
#include "hangguard.h"

#include "sanitizerslowdown.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

HangGuard::HangGuard(const QString& step, int milliseconds)
{
    const QByteArray name = step.toUtf8();
    watcher = std::thread([this, name, milliseconds] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also catches a flag set before this wait began.
        if (ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done; }))
            return;
        std::fprintf(stderr, "FAIL!  : %s was still running after %d ms: it never ends.\n", name.constData(),
                     milliseconds);
        std::fflush(stderr);
        // Skips static destructors, which could block while the step still runs.
        std::_Exit(EXIT_FAILURE);
    });
}

HangGuard::~HangGuard()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    // Destroying a thread still joinable would call std::terminate.
    watcher.join();
}

int HangGuard::defaultMilliseconds()
{
    return 20000 * kSanitizerSlowdown;
}
