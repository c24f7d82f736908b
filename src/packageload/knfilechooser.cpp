/*
 * Sends each request for a path to the installed chooser if there is one, else to the dialog for
 * its kind. chooseRemembered wraps choose with a setting that gives the starting path and takes
 * the new one.
 */
#include "knfilechooser.h"

#include "knfileopendialog.h"
#include "knfilesavedialog.h"
#include "knsettingsmanager.h"

#include <QFileDialog>

namespace {

KNFileChooser::Chooser& currentChooser()
{
    // Made empty on first use and shared by all callers; an empty function tests false, which is
    // how choose knows to open a dialog.
    static KNFileChooser::Chooser chooser;
    return chooser;
}

} // namespace

QString KNFileChooser::choose(Kind kind, const QString& caption, const QString& start, const QString& filter)
{
    if (currentChooser())
        return currentChooser()(kind, caption, start, filter);
    switch (kind) {
    case CHOOSE_DIRECTORY:
        // The filter is not used for folders.
        return QFileDialog::getExistingDirectory(nullptr, caption, start, QFileDialog::ShowDirsOnly);
    case CHOOSE_OPEN_FILE:
        return KNFileOpenDialog::getOpenFileName(nullptr, caption, start, filter, false);
    case CHOOSE_SAVE_FILE:
        return KNFileSaveDialog::getSaveFileName(nullptr, caption, start, filter);
    }
    // Reached only with a value outside the enum, and then reads as a cancel.
    return QString();
}

QString KNFileChooser::chooseRemembered(Kind kind, const QString& caption, int settingId, const QString& filter)
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const QString choice = choose(kind, caption, settings->value(settingId).toString(), filter);
    if (!choice.isEmpty())
        settings->setValue(settingId, choice);
    return choice;
}

void KNFileChooser::setChooser(const Chooser& chooser)
{
    currentChooser() = chooser;
}

bool KNFileChooser::hasChooser()
{
    return bool(currentChooser());
}
