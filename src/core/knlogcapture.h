#pragma once

#include <QStringList>

// While it lives, the lines its thread logs are kept in it instead of being written, so
// that work spread over threads can have its lines written afterwards in a fixed order.
// Captures on one thread nest; the innermost keeps the lines.
class KNLogCapture
{
public:
    KNLogCapture();
    ~KNLogCapture();
    KNLogCapture(const KNLogCapture&) = delete;
    KNLogCapture& operator=(const KNLogCapture&) = delete;

    // The capture of the calling thread, null without one.
    static KNLogCapture* current();
    void keep(const QString& text);
    QStringList lines() const;
    // Writes lines to the log, in order, from the thread that calls it.
    static void write(const QStringList& lines);

private:
    QStringList kept;
    KNLogCapture* outer;
};
