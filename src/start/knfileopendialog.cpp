/*
 * Lets the user choose a file to open: getOpenFileName() tries a chooser first, then Qt's standard
 * dialog if the settings ask for it, then this class. With a preview, each change of the
 * highlighted path reaches fileSelected(), which checks the file before loading it into a KNScript
 * for the pane. The load must not disturb the open project, hence the separate pre-script file and
 * the scoped version setting. The dialog owns the script and replaces it with the next project it
 * previews.
 */
#include "knfileopendialog.h"

#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knfiledialogplaces.h"
#include "knfileopendialogpreviewwidget.h"
#include "knplatform.h"
#include "knscopedsetting.h"
#include "knscript.h"
#include "knsettingsmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kProjectLabel = QStringLiteral("Velmora file");

// The previewed project's own pre-script file: the open project's one is left alone.
QString previewPreScriptPath()
{
    return KNPlatform::appPath(QStringLiteral("data/temp/preview_pre_script.ini"));
}

} // namespace

KNFileOpenDialog::KNFileOpenDialog(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, bool withPreview)
    : QFileDialog(parent, caption, directory, filter)
{
    prepareFileDialog(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Open")));
    KNSettingsManager* settings = KNSettingsManager::instance();
    if (!withPreview) {
        // The preview pointer stays null on this path; fileSelected() and the destructor tell the
        // two kinds of dialog apart by it.
        restoreGeometry(settings->value(KNSettingsManager::SET_OPENDIALOGGEOMETRY).toByteArray());
        return;
    }
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    preview = new KNFileOpenDialogPreviewWidget(this);
    box->addWidget(preview);
    // Places the pane in column 3 across rows 0 to 3. This needs the grid of Qt's own dialog, so
    // prepareFileDialog() has to run first.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addLayout(box, 0, 3, 4, 1);
    connect(this, &QFileDialog::currentChanged, this, &KNFileOpenDialog::fileSelected);
    resize(988, 589);
    // Comes after resize(): with no stored geometry it changes nothing and the default size
    // remains.
    restoreGeometry(settings->value(KNSettingsManager::SET_OPENDIALOGPREVIEWGEOMETRY).toByteArray());
}

KNFileOpenDialog::~KNFileOpenDialog()
{
    KNSettingsManager::instance()->setValue(preview ? KNSettingsManager::SET_OPENDIALOGPREVIEWGEOMETRY
                                                    : KNSettingsManager::SET_OPENDIALOGGEOMETRY,
                                            saveGeometry());
    // The pane is still alive here, but it holds copies of the pictures and does not need the
    // script.
    delete script;
    if (preview)
        QFile::remove(previewPreScriptPath());
}

QString KNFileOpenDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter, bool withPreview)
{
    if (KNFileChooser::hasChooser())
        return KNFileChooser::choose(KNFileChooser::CHOOSE_OPEN_FILE, caption, directory, filter);
    if (KNSettingsManager::instance()->value(KNSettingsManager::SET_ORIGINALOPENFILE).toBool())
        return QFileDialog::getOpenFileName(parent, caption, directory, filter);
    KNFileOpenDialog dialog(parent, caption, directory, filter, withPreview);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return QString();
    // An empty selection gives an empty string, the same result as a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

void KNFileOpenDialog::fileSelected(const QString& path)
{
    if (!preview)
        return;
    // A huge file would stall the dialog while the cursor merely passes over it.
    const QFileInfo file(path);
    // Folders fail the first test. A file of exactly 33554432 bytes is still previewed.
    if (!file.isFile() || file.size() > MAX_PREVIEW_FILE_SIZE) {
        preview->showProject(nullptr);
        return;
    }
    QSettings project(path, QSettings::IniFormat);
    // Other INI files, and files without this key, stop here before a script is created.
    if (project.value(QStringLiteral("Global/reference")).toString() != kProjectLabel) {
        preview->showProject(nullptr);
        return;
    }
    delete script;
    script = new KNScript;
    script->setPreScriptPath(previewPreScriptPath());
    {
        // Loading records the file's version for the next save of the open project.
        KNScopedSetting loadedVersion(KNSettingsManager::SET_PROJECTFILEVERSION,
                                      KNSettingsManager::instance()->value(KNSettingsManager::SET_PROJECTFILEVERSION));
        // The block ends right after the load, so the scoped setting covers nothing else.
        script->load(project);
    }
    preview->showProject(script);
}
