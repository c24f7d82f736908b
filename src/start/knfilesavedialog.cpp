#include "knfilesavedialog.h"

#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knfiledialogplaces.h"
#include "knsettingsmanager.h"

KNFileSaveDialog::KNFileSaveDialog(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    prepareFileDialog(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Save")));
    setAcceptMode(QFileDialog::AcceptSave);
    restoreGeometry(KNSettingsManager::instance()->value(KNSettingsManager::SET_SAVEDIALOGGEOMETRY).toByteArray());
}

KNFileSaveDialog::~KNFileSaveDialog()
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SAVEDIALOGGEOMETRY, saveGeometry());
}

QString KNFileSaveDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    if (KNFileChooser::hasChooser())
        return KNFileChooser::choose(KNFileChooser::CHOOSE_SAVE_FILE, caption, directory, filter);
    if (KNSettingsManager::instance()->value(KNSettingsManager::SET_ORIGINALSAVEFILE).toBool())
        return QFileDialog::getSaveFileName(parent, caption, directory, filter);
    KNFileSaveDialog dialog(parent, caption, directory, filter);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
