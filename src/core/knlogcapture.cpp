/*
 * Each thread keeps its captures as a stack linked through outer, so they must end in reverse
 * order on the thread that made them.
 */
#include "knlogcapture.h"

#include "knlogmanager.h"

namespace {

thread_local KNLogCapture* currentCapture = nullptr;

} // namespace

KNLogCapture::KNLogCapture()
    : outer(currentCapture)
{
    currentCapture = this;
}

KNLogCapture::~KNLogCapture()
{
    currentCapture = outer;
}

KNLogCapture* KNLogCapture::current()
{
    return currentCapture;
}

void KNLogCapture::keep(const QString& text)
{
    kept << text;
}

QStringList KNLogCapture::lines() const
{
    return kept;
}

void KNLogCapture::write(const QStringList& lines)
{
    // A capture still alive on the calling thread keeps these lines too.
    for (const QString& line : lines)
        KNLogManager::instance()->log(line);
}
