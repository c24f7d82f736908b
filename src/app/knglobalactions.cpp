#include "knglobalactions.h"

#include "kndialogrunner.h"
#include "knlogdisplaydialog.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knzoom.h"
#include "korvane.h"

#include <QUrl>

bool KNGlobalActions::isAvailable(int id)
{
    switch (id) {
    case GA_ZOOM_IN:
    case GA_ZOOM_OUT:
    case GA_ZOOM_RESET:
    case GA_QUIT:
    case GA_SHOW_LOG:
    case GA_OPEN_PACKAGE_FOLDER:
        return true;
    default:
        // The document commands and the exports wait for the project document, the picture
        // export dialog and the PDF export.
        return false;
    }
}

void KNGlobalActions::execute(int id, const QVariant&)
{
    switch (id) {
    case GA_ZOOM_IN:
        KNZoom().zoomIn();
        break;
    case GA_ZOOM_OUT:
        KNZoom().zoomOut();
        break;
    case GA_ZOOM_RESET:
        KNZoom().reset();
        break;
    case GA_QUIT:
        if (Korvane* window = KNRessourceManager::instance()->mainWindow())
            window->close();
        break;
    case GA_SHOW_LOG: {
        KNLogDisplayDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    case GA_OPEN_PACKAGE_FOLDER:
        // A local-file URL keeps "#" and "%" in the folder's path as they are.
        KNPlatform::openUrl(QUrl::fromLocalFile(KNPlatform::appPath(QStringLiteral("data/packages/"))));
        break;
    default:
        break;
    }
}
