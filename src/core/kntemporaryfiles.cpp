#include "kntemporaryfiles.h"

#include "knlogger.h"

KNTemporaryFiles::KNTemporaryFiles()
{
    if (!open()) {
        KNLogger().error(QStringLiteral("Cannot create a temporary file: %1").arg(errorString()));
        return;
    }
    close();
}
