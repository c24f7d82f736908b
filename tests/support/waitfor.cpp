/*
 * Polls a condition every 20 ms while events run, then asks it once more.
 */
#include "waitfor.h"

#include <QElapsedTimer>
#include <QTest>

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QTest::qWait(20);
    return condition();
}
