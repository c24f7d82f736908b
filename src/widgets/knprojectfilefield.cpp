#include "knprojectfilefield.h"

#include "knressourcemanager.h"
#include "knsavestate.h"

namespace {

const int kUsualWidth = 250;

} // namespace

KNProjectFileField::KNProjectFileField(QWidget* parent)
    : KNStatusField(parent, "fileLabel", kUsualWidth, Qt::ElideMiddle)
{
    showProjectFile();
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNProjectFileField::message);
}

QString KNProjectFileField::noFileText()
{
    return tr("Not a file");
}

void KNProjectFileField::showNoFile()
{
    setText(noFileText());
}

void KNProjectFileField::showProjectFile()
{
    const KNSaveState* document = KNRessourceManager::instance()->saveState();
    if (document->hasFileName())
        setText(document->fileName());
    else
        showNoFile();
}

void KNProjectFileField::message(KNMessageManager::_Message code, const QVariant&)
{
    switch (code) {
    case KNMessageManager::MSG_PROJECT_LOADING:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        showNoFile();
        break;
    case KNMessageManager::MSG_FILE_NAME_CHANGED:
    // A project opened again under the same name (a recent file, a rebuild after add-ons or
    // cross-overs) announces no new name once loading has cleared the field.
    case KNMessageManager::MSG_PROJECT_OPENED:
        showProjectFile();
        break;
    default:
        break;
    }
}
