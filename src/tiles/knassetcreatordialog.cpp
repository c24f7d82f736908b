/*
 * Builds a form of spin boxes from a creator's options and, on ok, makes an editor icon from the
 * numbers entered. The constructor and ok() walk the same options through spinBoxEditor(), so they
 * agree on which ones have a box, and the content editor's name is the key that links the two.
 * ok() collects the values in a property store, lets buildImageFragment() make the picture and
 * attaches it to a new icon. The caller fetches the icon with editorIcon() once the dialog is
 * accepted.
 */
#include "knassetcreatordialog.h"

#include "knassetcreator.h"
#include "kneditoricon.h"
#include "knmessagebox.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"
#include "knvaluestore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Looked up on each call, so the dialog keeps no pointer to a package; null when no package is
// loaded.
KNTilePackageReportEditor* controller()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

// The spin-box content editor an option names; null for any other.
KNTilePackageEditorContentEditor* spinBoxEditor(const QStringList& option)
{
    // The first string of an option names its editor; first() needs a list that is not empty,
    // hence the test.
    KNTilePackageReportEditor* report = controller();
    KNTilePackageEditorContentEditor* editor = report && !option.isEmpty() ? report->contentEditor(option.first()) : nullptr;
    return editor && editor->type() == KNTilePackageEditorContentEditor::spinbox ? editor : nullptr;
}

} // namespace

// The creator is kept as a plain pointer and read again in ok(), so it must outlive the dialog.
KNAssetCreatorDialog::KNAssetCreatorDialog(KNAssetCreator* creator)
    : QDialog(nullptr)
    , creator(creator)
{
    setWindowIcon(QIcon(*creator->iconPixmap()));
    setWindowTitle(creator->name());
    auto* layout = new QVBoxLayout(this);

    optionTree = new KNTreeWidgetOption;
    optionTree->setObjectName(QStringLiteral("optionTree"));
    layout->addWidget(optionTree);
    optionTree->setHeaderHidden(true);
    optionTree->setColumnCount(2);
    optionTree->header()->setStretchLastSection(false);
    optionTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    optionTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    optionTree->header()->resizeSection(1, 150);
    for (const QStringList& option : creator->creatorOptions()) {
        KNTilePackageEditorContentEditor* editor = spinBoxEditor(option);
        if (!editor)
            continue;
        // ok() finds the box again by the editor's name, so the key must stay the same in both
        // places.
        optionTree->addOption(editor->name(), KNTreeOption::OPT_SPINBOX, editor->displayName(), QVariant());
        // The box exists only after addOption(), and the editor then sets it up.
        editor->setupSpinBox(optionTree->spinBox(editor->name()));
    }

    auto* buttons = new QHBoxLayout;
    auto* okButton = new QPushButton(QStringLiteral("ok"));
    okButton->setObjectName(QStringLiteral("okButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("cancel"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    // These connections are matched by name at run time, so renaming ok() or cancel() would still
    // compile but leave the buttons dead.
    connect(okButton, SIGNAL(released()), this, SLOT(ok()));
    connect(cancelButton, SIGNAL(released()), this, SLOT(cancel()));
}

KNEditorIcon* KNAssetCreatorDialog::editorIcon() const
{
    return m_editorIcon;
}

void KNAssetCreatorDialog::ok()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* report = controller();
    // A report editor comes from a package, so this test covers the package pointer too.
    if (!report)
        return;
    KNValueStore properties;
    // Stored values are numbered without gaps: rebuilding reads them until the first missing number.
    int stored = 0;
    for (const QStringList& option : creator->creatorOptions()) {
        KNTilePackageEditorContentEditor* editor = spinBoxEditor(option);
        // A skipped option uses up no number: if the second of three has no spin box, the others
        // become value_1 and value_2.
        if (!editor || option.size() < 2)
            continue;
        const QString value = QString::number(optionTree->spinBox(editor->name())->value());
        package->setDefine(option.at(1), QVariant(value));
        // buildImageFragment() requires exactly these three strings in this order, and sets the
        // define again from them.
        properties.insert(QStringLiteral("value_%1").arg(++stored), QStringList{editor->name(), option.at(1), value});
    }
    KNEditorIcon* icon = report->createEditorIcon();
    // A fresh guid gives each icon its own fragment; a registered one would have its picture
    // replaced instead.
    properties.insert(QStringLiteral("fragment_guid"), KNTilePackageReportEditor::uniqueGuid());
    properties.insert(QStringLiteral("composer_guid"), creator->render());
    properties.insert(QStringLiteral("creator_guid"), creator->guid());
    properties.insert(QStringLiteral("fragment_internal_guid"), creator->assetInternalGuid());
    KNImageFragment* fragment = buildImageFragment(&properties);
    if (!fragment) {
        // An icon without picture would break the text that holds it.
        report->removeEditorIcon(icon->name());
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Picture not made"),
                                  tr("The picture \"%1\" could not be made from the report package. Check that the "
                                     "package is complete, or choose other values.")
                                      .arg(creator->name()),
                                  KNMessageBox::MB_OK, 0);
        // The dialog stays open with its values, so the user can change them and try again.
        return;
    }
    icon->setFragment(fragment);
    // Set before accept(), because the caller reads it once the dialog has closed.
    m_editorIcon = icon;
    accept();
}

// No icon has been registered at this point, so there is nothing to undo.
void KNAssetCreatorDialog::cancel()
{
    reject();
}
