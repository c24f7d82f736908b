/*
 * Asks the user for a file name to save and offers helpers that settle its suffix. getSaveFileName
 * tries three ways of asking in turn and returns the name as chosen; the static suffix helpers
 * keep no state and are not applied there, so the suffix is a separate step. The window geometry
 * passes from one dialog to the next through the settings.
 */
#include "knfilesavedialog.h"

#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knfiledialogplaces.h"
#include "knsettingsmanager.h"

#include <QFileInfo>
#include <QRegularExpression>

KNFileSaveDialog::KNFileSaveDialog(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    prepareFileDialog(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Save")));
    setAcceptMode(QFileDialog::AcceptSave);
    // restoreGeometry ignores an empty or invalid array, so the dialog then keeps its default
    // size.
    restoreGeometry(KNSettingsManager::instance()->value(KNSettingsManager::SET_SAVEDIALOGGEOMETRY).toByteArray());
}

KNFileSaveDialog::~KNFileSaveDialog()
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_SAVEDIALOGGEOMETRY, saveGeometry());
}

QString KNFileSaveDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    // An installed chooser replaces both dialogs, so it is asked before the setting is read.
    if (KNFileChooser::hasChooser())
        return KNFileChooser::choose(KNFileChooser::CHOOSE_SAVE_FILE, caption, directory, filter);
    if (KNSettingsManager::instance()->value(KNSettingsManager::SET_ORIGINALSAVEFILE).toBool())
        return QFileDialog::getSaveFileName(parent, caption, directory, filter);
    KNFileSaveDialog dialog(parent, caption, directory, filter);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QStringList KNFileSaveDialog::filterSuffixes(const QString& filter)
{
    // The capture ends at white space, ";" or ")": "Boards (*.knv;*.xml)" gives knv and xml.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    QStringList suffixes;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        suffixes << match.captured(1);
    return suffixes;
}

QString KNFileSaveDialog::withSuffix(const QString& name, const QStringList& accepted, const QString& added)
{
    // A name without a dot has an empty suffix, so "plan" with knv becomes "plan.knv".
    if (name.isEmpty() || added.isEmpty() || accepted.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive))
        return name;
    return name + QLatin1Char('.') + added;
}

QString KNFileSaveDialog::withFilterSuffix(const QString& name, const QString& filter)
{
    // A filter without any "*." pattern gives an empty list; value(0) is then "" and the name
    // stays as it is.
    const QStringList suffixes = filterSuffixes(filter);
    return withSuffix(name, suffixes, suffixes.value(0));
}

QString KNFileSaveDialog::withExactSuffix(const QString& name, const QString& suffix)
{
    if (name.isEmpty() || suffix.isEmpty())
        return name;
    const QString own = QFileInfo(name).suffix();
    // For "x.PACK" the four letters after the dot are cut, and "pack" follows the remaining "x.".
    if (own.compare(suffix, Qt::CaseInsensitive) == 0)
        return name.left(name.size() - own.size()) + suffix;
    return name + QLatin1Char('.') + suffix;
}

const QStringList& KNFileSaveDialog::pictureSuffixes()
{
    static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("bmp")};
    return suffixes;
}
