#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

// A write that fails at the very end, as on a full disk or a used-up quota: a job of this
// test program runs again in a child process whose files cannot grow past a limit. The
// child ignores SIGXFSZ, so the write past the limit fails with "File too large" instead of
// ending it; everything else (log, application folder) is shared with the test.
//
// A job is a method of the test object, `Q_INVOKABLE bool job(const QStringList& arguments)`,
// and the test program ends with VELMORA_TEST_MAIN or VELMORA_TEST_GUILESS_MAIN in place of
// QTEST_MAIN or QTEST_GUILESS_MAIN.
struct LimitedRun
{
    bool ran = false;       // the child ran the job to its end
    bool succeeded = false; // and the job answered true
    QString output;         // what it printed, for failure messages
};

LimitedRun runWithFileSizeLimit(qint64 limit, const char* job, const QStringList& arguments);

namespace LimitedChild {
// True in a child started by runWithFileSizeLimit().
bool asked();
// Runs the asked job of testObject; the exit code of the child.
int run(QObject* testObject);
} // namespace LimitedChild

#define VELMORA_RUN_LIMITED_JOB(TestObject) \
    if (LimitedChild::asked()) { \
        TestObject jobs; \
        return LimitedChild::run(&jobs); \
    }

#define VELMORA_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP() VELMORA_RUN_LIMITED_JOB(TestObject))
#define VELMORA_TEST_GUILESS_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication) VELMORA_RUN_LIMITED_JOB(TestObject))
