/*
 * Opens the temporary file once to create it on disk, logging any failure.
 */
#include "kntemporaryfiles.h"

#include "knlogger.h"

#include <QCoreApplication>

KNTemporaryFiles::KNTemporaryFiles()
{
    if (!open()) {
        KNLogger().error(
            QCoreApplication::translate("KNTemporaryFiles", "Cannot create a temporary file: %1").arg(errorString()));
        return;
    }
    // Closing releases the handle but keeps the file and its name.
    close();
}
