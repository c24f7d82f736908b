/*
 * Offers the text fragments of the editor's source database by title and appends the chosen one to
 * the editor's value. The box is filled once, in the constructor, in the language of the settings.
 * What the editor stores is the list of database keys, not the titles or texts; after each
 * addition the controls refresh the fragments and post a report update.
 */
#include "knreporteditordbtextcomposerwidget.h"

#include "knmessagemanager.h"
#include "knreportdatabase.h"
#include "knreporteditorcontrolswidget.h"
#include "knsettingsmanager.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

KNReportEditorDBTextComposerWidget::KNReportEditorDBTextComposerWidget(KNTilePackageEditorContentEditor* editor,
                                                                       KNReportEditorControlsWidget* controls)
    : editor(editor)
    , controls(controls)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    combo = new QComboBox;
    combo->setObjectName(QStringLiteral("fragmentBox"));
    layout->addWidget(combo);
    auto* add = new QToolButton;
    add->setObjectName(QStringLiteral("addFragment"));
    add->setFixedSize(24, 24);
    add->setToolTip(tr("Add a new text fragment."));
    add->setIcon(QIcon(QStringLiteral(":/Korvane/New")));
    connect(add, &QToolButton::released, this, &KNReportEditorDBTextComposerWidget::addNewTextFragment);
    layout->addWidget(add);

    KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
    KNReportDatabase* database = report ? report->textDatabase(editor->source(), false) : nullptr;
    // The box then stays empty, and addNewTextFragment() finds no key and stops.
    if (!database)
        return;
    const QString language = KNSettingsManager::instance()->language(false);
    for (const QString& key : database->keys()) {
        // A fragment is a title and its text: an entry without both offers nothing.
        const QStringList values = database->value(key, language).toStringList();
        if (values.size() > 1)
            combo->addItem(values.first(), key);
    }
    // Sorts by title; each key is data of its own item and moves along with it.
    combo->model()->sort(0, Qt::AscendingOrder);
}

void KNReportEditorDBTextComposerWidget::addNewTextFragment()
{
    const QString key = combo->currentData().toString();
    if (key.isEmpty())
        return;
    const QVariant value = editor->value();
    QStringList list;
    // A list of several entries has no string form, hence the size test, while a single entry is
    // found by its string. An empty value must not become a blank first entry: "" plus key k gives
    // [k], "a" gives [a, k], and [a, b] gives [a, b, k].
    if (value.toStringList().size() > 1 || !value.toString().isEmpty())
        list = value.toStringList();
    list << key;
    editor->setValue(list);
    controls->refreshTextFragments(editor);
    controls->postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}
