/*
 * Keeps the pages of a tile package's report, called instances, together with the registries of
 * what the report is made from, and deletes the registered objects at its end. One set of content
 * editors serves all pages. A page change therefore writes the editors into the store of the page
 * being left, moves m_currentInstance, and loads the editors from the store of the new page.
 * Commands of the user arrive in message(), and the views learn of the outcome through messages
 * sent in return. For a loaded report, restoreInstances makes the pages before linkParentInstances
 * and linkInstances tie them together.
 */
#include "kntilepackagereporteditor.h"

#include "knassetcreator.h"
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knreportthumbnailsdialog.h"
#include "kndropcapprocessor.h"
#include "kneditoricon.h"
#include "kneffect.h"
#include "knfindbyguid.h"
#include "knimagefragment.h"
#include "knitemlist.h"
#include "knmodelselectiondialog.h"
#include "knoutline.h"
#include "knrenderedboardbuilder.h"
#include "knreportdatabase.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportpageitem.h"
#include "knreportrichtext.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntextbounds.h"
#include "kntemplatemodel.h"
#include "kntilepackage.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntranslation.h"
#include "knutils.h"
#include "knvalueresolver.h"
#include "knvaluestore.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextDocument>
#include <QTime>

namespace {

const char kTileListBlocGuid[] = "{VLM}editor_tile_list_bloc";
// A generated bloc's picture in a project file is a PNG; far above any page picture.
const qint64 kMaximumPictureBytes = 256 * 1024 * 1024;
// What the report tells once it shows another page.
const KNMessageManager::_Message kPageMovedMessages[] = {
    KNMessageManager::MSG_REPORT_PAGE_CHANGED, KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED,
    KNMessageManager::MSG_REPORT_GENERATED_ITEMS_CHANGED, KNMessageManager::MSG_SHOW_REPORT_TAB};

// Map values of the registries in key order, optionally filtered.
template<typename T, typename Keep>
QList<T*> valuesWhere(const QMap<QString, T*>& registry, Keep keep)
{
    // The list is a copy, so a caller may change the registry while walking the result.
    QList<T*> found;
    for (T* value : registry) {
        if (keep(value))
            found.append(value);
    }
    return found;
}

// The controller of the package now open in the resource manager, which need not be the object
// whose method asks. Null without a package.
KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

} // namespace

// It has no QObject parent, so whoever creates it also has to delete it.
KNTilePackageReportEditor::KNTilePackageReportEditor(KNTilePackage* package)
    : QObject(nullptr)
    , dragStartPosition(0, 0)
    , owner(package)
{
    // This instance never joins m_instances. It holds the starting values that createInstance
    // copies into new pages.
    m_defaultInstance = new KNReportInstance(this);
    renderDelegate = new KNTilePackageReportRenderDelegate(this);
    m_report = new KNTilePackageReport(this);
    m_report->setRenderDelegate(renderDelegate);
    // The bloc is handed to the report just below, and the destructor here does not delete it. It
    // stays hidden until something makes it visible.
    m_tileListBloc = new KNReportSectionBloc;
    m_tileListBloc->setGuid(QLatin1String(kTileListBlocGuid));
    m_tileListBloc->setFloating(true);
    m_tileListBloc->setVisible(false);
    m_report->addBloc(m_tileListBloc);
    m_renderedBoard = new KNRenderedBoardBuilder;
    m_reportTemplate = new KNReportTemplate(this);
    m_globalSettings = new KNReportGlobalSettings;
    // The string form of connect compares the signatures as text at run time, so a change to the
    // signal's or the slot's parameters must be repeated here; the compiler will not notice.
    connect(KNMessageManager::instance(), SIGNAL(messageSent(KNMessageManager::_Message, QVariant)), this,
            SLOT(message(KNMessageManager::_Message, QVariant)));
}

KNTilePackageReportEditor::~KNTilePackageReportEditor()
{
    qDeleteAll(m_instances);
    m_instances.clear();
    // Cleared along with the list, because it points into the list or at the default instance
    // deleted below.
    m_currentInstance = nullptr;
    delete m_miniBoardFragment;
    delete m_defaultInstance;
    delete m_globalSettings;
    delete m_renderedBoard;
    // Page items own nothing the report holds, but nobody else would delete them.
    qDeleteAll(m_pageItems);
    m_pageItems.clear();
    // The report goes before the render delegate that was set on it, so that it never holds a
    // deleted delegate.
    delete m_report;
    delete m_reportTemplate;
    delete renderDelegate;
    qDeleteAll(outlines);
    qDeleteAll(dropCaps);
    qDeleteAll(databases);
    qDeleteAll(templateBlocs);
    qDeleteAll(contentEditors);
    qDeleteAll(translations);
    qDeleteAll(m_layouts);
    qDeleteAll(icons);
    qDeleteAll(models);
    qDeleteAll(m_assetCreators);
    qDeleteAll(imageFragments);
}

template<typename T>
void KNTilePackageReportEditor::replaceEntry(QMap<QString, T*>& registry, const QString& key, T* entry)
{
    // The registry owns its entries, so the one that gives way is deleted. An object registered
    // again under its own key must survive, hence the comparison; without it the map would keep a
    // deleted pointer.
    T* previous = registry.value(key, nullptr);
    if (previous != entry)
        delete previous;
    registry.insert(key, entry);
}

KNTilePackage* KNTilePackageReportEditor::package() const
{
    return owner;
}

KNTilePackageReport* KNTilePackageReportEditor::report() const
{
    return m_report;
}

KNReportGlobalSettings* KNTilePackageReportEditor::globalSettings() const
{
    return m_globalSettings;
}

KNReportTemplate* KNTilePackageReportEditor::reportTemplate() const
{
    return m_reportTemplate;
}

void KNTilePackageReportEditor::invalidateRenderedBoard()
{
    m_renderedBoard->invalidate();
}

KNRenderedBoardBuilder* KNTilePackageReportEditor::renderedBoard() const
{
    return m_renderedBoard;
}

KNReportSectionBloc* KNTilePackageReportEditor::tileListBloc() const
{
    return m_tileListBloc;
}

KNReportInstance* KNTilePackageReportEditor::defaultInstance() const
{
    return m_defaultInstance;
}

KNReportInstance* KNTilePackageReportEditor::currentInstance() const
{
    return m_currentInstance;
}

// Moves the pointer alone. The values of the old page are not stored and those of the new one not
// loaded; switchTo does both.
void KNTilePackageReportEditor::setCurrentInstance(KNReportInstance* instance)
{
    m_currentInstance = instance;
}

QList<KNReportInstance*> KNTilePackageReportEditor::instances(bool visibleOnly) const
{
    if (!visibleOnly)
        return m_instances;
    QList<KNReportInstance*> visible;
    for (KNReportInstance* instance : m_instances) {
        if (instance->isVisible())
            visible.append(instance);
    }
    return visible;
}

int KNTilePackageReportEditor::instanceCount(bool visibleOnly) const
{
    return instances(visibleOnly).size();
}

int KNTilePackageReportEditor::currentInstanceIndex(bool visibleOnly) const
{
    // The result is -1 without a current page, and also when the current one is hidden and only
    // visible pages are asked for.
    return m_currentInstance ? instances(visibleOnly).indexOf(m_currentInstance) : -1;
}

int KNTilePackageReportEditor::currentPageNumber() const
{
    // Only reports whose instances stick to pages have a page number here; in the others it is 0,
    // as it is for a negative answer from the report.
    if (m_globalSettings->instantiationType() != KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES || !m_currentInstance)
        return 0;
    return qMax(0, m_report->pageNumberOfGuid(m_currentInstance->pageGuid()));
}

KNReportInstance* KNTilePackageReportEditor::instanceByGuid(const QString& guid) const
{
    return findByGuid(m_instances, guid);
}

// Looks among the pages of the open package's controller, not among those of this object. "/abc"
// means the page whose page guid is "abc", while "2" means the third page, as numbers count from
// zero.
KNReportInstance* KNTilePackageReportEditor::instanceByReference(const QString& reference)
{
    KNTilePackageReportEditor* controller = currentController();
    if (!controller)
        return nullptr;
    if (reference.startsWith(QLatin1Char('/'))) {
        const QString pageGuid = reference.mid(1);
        for (KNReportInstance* instance : qAsConst(controller->m_instances)) {
            if (instance->pageGuid() == pageGuid)
                return instance;
        }
        return nullptr;
    }
    // An empty or non-numeric reference fails the conversion and gives null, so it is not mistaken
    // for page 0.
    bool number = false;
    const int index = reference.toInt(&number);
    if (!number || index < 0 || index >= controller->m_instances.size())
        return nullptr;
    return controller->m_instances.at(index);
}

// The instance belongs to this object from here on. It does not become the current page.
void KNTilePackageReportEditor::addInstance(KNReportInstance* instance)
{
    m_instances.append(instance);
}

// The guid is made of the time and three digits: at 14:05:09 with a random 7 it is
// "{INS_GUID}140509007", drawn again while a page here has it. Pages that stick to the report's
// pages do not get the default values. The new page is appended but not made current, which is
// left to the caller.
KNReportInstance* KNTilePackageReportEditor::createInstance(KNTemplateModel* model)
{
    auto* instance = new KNReportInstance(this);
    QString guid;
    do
        guid = QStringLiteral("{INS_GUID}%1%2")
                   .arg(QTime::currentTime().toString(QStringLiteral("HHmmss")))
                   .arg(QRandomGenerator::global()->bounded(999), 3, 10, QLatin1Char('0'));
    while (instanceByGuid(guid));
    // The copy takes the whole store, reserved keys included: the guid comes after it.
    if (m_globalSettings->instantiationType() != KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES)
        instance->copyValuesFrom(*m_defaultInstance);
    instance->setGuid(guid);
    instance->setModel(model);
    m_instances.append(instance);
    return instance;
}

void KNTilePackageReportEditor::deleteInstances()
{
    // The default instance is kept, so pages can be created again afterwards with the same
    // starting values.
    qDeleteAll(m_instances);
    m_instances.clear();
    m_currentInstance = nullptr;
}

// Leaves a report that has pages with a visible current one. Only the pointer moves; the caller
// has to load the page's values with applyCurrentInstance.
void KNTilePackageReportEditor::ensureCurrentInstance()
{
    if (m_instances.isEmpty())
        return;
    // The search in the list also moves the report off the default instance, which is not a page.
    if (m_currentInstance && m_instances.contains(m_currentInstance) && m_currentInstance->isVisible())
        return;
    for (KNReportInstance* instance : qAsConst(m_instances)) {
        if (instance->isVisible()) {
            m_currentInstance = instance;
            return;
        }
    }
    // All pages are hidden, so the first one is shown again.
    m_currentInstance = m_instances.first();
    m_currentInstance->setVisible(true);
}

// Sets up a fresh report with one page. A section that names a missing source stops it before any
// instance is touched.
bool KNTilePackageReportEditor::initializeInstances()
{
    if (!linkSections())
        return false;
    invalidateRenderedBoard();
    m_reportTemplate->reset();
    // The default instance is current for a moment so that the editors' starting values are stored
    // in it. createInstance copies from it, so creating the page any earlier would copy an empty
    // store.
    m_currentInstance = m_defaultInstance;
    storeInstanceValues();
    m_currentInstance = createInstance(nullptr);
    return true;
}

bool KNTilePackageReportEditor::linkSections()
{
    const QList<KNReportSection*> sections = m_report->sections();
    // Each source is looked up in the complete list, so a section may refer to one that comes
    // after it. On failure the links already made stay.
    for (KNReportSection* section : sections) {
        const QString from = section->property(QStringLiteral("from_guid")).toString();
        if (from.isEmpty())
            continue;
        KNReportSection* source = findByGuid(sections, from);
        if (!source)
            return false;
        section->setSourceSection(source);
    }
    return true;
}

void KNTilePackageReportEditor::send(KNMessageManager::_Message id, const QVariant& value)
{
    KNMessageManager::instance()->sendMessage(id, this, value);
}

void KNTilePackageReportEditor::storeCurrentThumbnail()
{
    if (!m_currentInstance)
        return;
    // Without a picture of the page the previous thumbnail stays.
    if (const QPixmap* page = m_report->pagePixmap(m_currentInstance->pageNumber()))
        m_currentInstance->setThumbnail(page);
}

void KNTilePackageReportEditor::switchTo(KNReportInstance* instance)
{
    // Must come before the pointer moves: the editors still show the old page, and storing them
    // afterwards would overwrite the new page's values with the old ones. The callers tell the
    // views of the new page themselves, once this is done.
    storeInstanceValues();
    storeCurrentThumbnail();
    m_currentInstance = instance;
    applyCurrentInstance();
}

// Hidden pages are passed over: the navigation bar counts visible pages only.
void KNTilePackageReportEditor::stepPage(bool backwards)
{
    const QList<KNReportInstance*> visible = instances(true);
    const int target = currentInstanceIndex(true) + (backwards ? -1 : 1);
    // A hidden current page has index -1, and a step forward from there gives 0, which passes the
    // range checks; the last condition refuses it.
    if (target < 0 || target >= visible.size() || currentInstanceIndex(true) < 0)
        return;
    switchTo(visible.at(target));
    for (KNMessageManager::_Message id : kPageMovedMessages)
        send(id);
}

void KNTilePackageReportEditor::goToEndPage(bool last)
{
    const QList<KNReportInstance*> visible = instances(true);
    if (visible.isEmpty())
        return;
    // With the end page already current nothing is stored, loaded or sent.
    KNReportInstance* target = last ? visible.last() : visible.first();
    if (target == m_currentInstance)
        return;
    switchTo(target);
    for (KNMessageManager::_Message id : kPageMovedMessages)
        send(id);
}

bool KNTilePackageReportEditor::goToInstance(KNReportInstance* instance, bool notify)
{
    // The pointer may come from a message, so it is only compared with the list, and never
    // followed unless it is found there.
    if (!m_instances.contains(instance) || instance == m_currentInstance)
        return false;
    switchTo(instance);
    if (notify)
        send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
    return true;
}

void KNTilePackageReportEditor::deleteCurrentPage()
{
    // The last page cannot be removed, because a neighbour has to take its place below.
    if (m_instances.size() < 2 || !m_currentInstance)
        return;
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("Remove ?"), tr("Remove the current page ?"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
        == KNMessageBox::MB_NO)
        return;
    // The current instance may also be one outside the list, such as the default one, which must
    // not be removed.
    const int index = m_instances.indexOf(m_currentInstance);
    if (index < 0)
        return;
    // Pages sharing their values through it would be left on a deleted instance.
    for (const KNReportInstance* instance : qAsConst(m_instances)) {
        if (instance != m_currentInstance && instance->parentInstance() == m_currentInstance) {
            KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Remove ?"),
                                      tr("Other pages take their values from this page; it cannot be removed."),
                                      KNMessageBox::MB_OK, 0);
            return;
        }
    }
    // values() gives a copy of the registry, which removePageItem shortens during the loop. Items
    // without a parent instance belong to all pages and stay.
    for (KNReportPageItem* item : m_pageItems.values()) {
        if (item->parentInstance() == m_currentInstance)
            removePageItem(item);
    }
    KNReportInstance* deleted = m_instances.takeAt(index);
    delete deleted;
    // The index refers to the shortened list. Removing B from A, B, C leaves A current; removing A
    // leaves B. The editors are not stored first, since their values belonged to the deleted page.
    m_currentInstance = m_instances.at(index == 0 ? 0 : index - 1);
    applyCurrentInstance();
    send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
}

void KNTilePackageReportEditor::setPageVisible(const QString& reference, bool visible)
{
    KNReportInstance* instance = instanceByReference(reference);
    // The reference is resolved in the open package's controller, so the page may belong to
    // another object. A page already in the wanted state causes no reload and no message.
    if (!instance || !m_instances.contains(instance) || instance->isVisible() == visible)
        return;
    instance->setVisible(visible);
    pageVisibilityChanged();
}

void KNTilePackageReportEditor::pageVisibilityChanged()
{
    // Stored while the pointer still names the page the editors show, as in switchTo.
    storeInstanceValues();
    storeCurrentThumbnail();
    if (m_currentInstance && !m_currentInstance->isVisible()) {
        const int index = m_instances.indexOf(m_currentInstance);
        // The page before it, else the next one, when that one is shown; otherwise the first
        // shown page, or the first page made visible again.
        KNReportInstance* neighbour = m_instances.value(index == 0 ? 1 : index - 1, nullptr);
        if (neighbour && neighbour->isVisible())
            m_currentInstance = neighbour;
        else
            ensureCurrentInstance();
    }
    applyCurrentInstance();
    send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
}

void KNTilePackageReportEditor::applyPageDisplayEditors()
{
    // The value of such an editor is a page reference as instanceByReference reads it, and the
    // visibility of the editor itself decides that of the page. A reference to no page is passed
    // over.
    for (KNTilePackageEditorContentEditor* editor : qAsConst(contentEditors)) {
        if (editor->internalType() != KNTilePackageEditorContentEditor::editor_type_page_display)
            continue;
        if (KNReportInstance* instance = instanceByReference(editor->valueText(QString())))
            instance->setVisible(editor->isVisible());
    }
}

// This and the setters below only remember a pointer and do not take over the editor.
// bindInternalEditors later puts the editors of a page's model in their place.
void KNTilePackageReportEditor::setBackgroundPictureEditor(KNTilePackageEditorContentEditor* editor)
{
    backgroundPicture = editor;
}

void KNTilePackageReportEditor::setLayoutListEditor(KNTilePackageEditorContentEditor* editor)
{
    layoutList = editor;
}

void KNTilePackageReportEditor::setItemListSizeEditor(KNTilePackageEditorContentEditor* editor)
{
    itemListSize = editor;
}

void KNTilePackageReportEditor::setItemListBorderEditor(KNTilePackageEditorContentEditor* editor)
{
    itemListBorder = editor;
}

void KNTilePackageReportEditor::setLanguageSelectEditor(KNTilePackageEditorContentEditor* editor)
{
    languageSelect = editor;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::backgroundPictureEditor() const
{
    return backgroundPicture;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::layoutListEditor() const
{
    return layoutList;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::itemListSizeEditor() const
{
    return itemListSize;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::itemListBorderEditor() const
{
    return itemListBorder;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::languageSelectEditor() const
{
    return languageSelect;
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::tilesListEditor() const
{
    return tilesList;
}

// Points the special editors at those of the instance's model, or of the open package's current
// page when none is given. Where a model has two editors of one type, the later one counts. Apart
// from the size editor, a pointer keeps its earlier editor if the model has none of that type.
void KNTilePackageReportEditor::bindInternalEditors(KNReportInstance* instance)
{
    if (!instance) {
        KNTilePackageReportEditor* controller = currentController();
        instance = controller ? controller->currentInstance() : nullptr;
    }
    // With a null model the loop below goes through all editors.
    KNTemplateModel* model = instance ? instance->model() : nullptr;
    // A model without a size editor lists its tiles as the item list itself says.
    itemListSize = nullptr;
    for (KNTilePackageEditorContentEditor* editor : contentEditorsOfModel(model)) {
        switch (editor->internalType()) {
        case KNTilePackageEditorContentEditor::editor_type_item_list_border:
            itemListBorder = editor;
            break;
        case KNTilePackageEditorContentEditor::editor_type_item_list_size:
            itemListSize = editor;
            break;
        case KNTilePackageEditorContentEditor::editor_type_background_picture:
            backgroundPicture = editor;
            break;
        case KNTilePackageEditorContentEditor::editor_type_layout_list:
            layoutList = editor;
            break;
        case KNTilePackageEditorContentEditor::editor_type_language_select:
            languageSelect = editor;
            break;
        case KNTilePackageEditorContentEditor::editor_internal_tiles_list:
            tilesList = editor;
            break;
        default:
            break;
        }
    }
}

QString KNTilePackageReportEditor::currentLanguage() const
{
    return languageSelect ? languageSelect->valueText(QString()) : QString();
}

// Null is a regular answer: the layout editor may hold a guid nobody registered, or there may be
// no layouts. Without a layout editor the first layout in guid order is taken, whatever the order
// of registration.
KNReportLayout* KNTilePackageReportEditor::currentLayout() const
{
    if (layoutList)
        return m_layouts.value(layoutList->valueText(QString()), nullptr);
    return m_layouts.isEmpty() ? nullptr : m_layouts.first();
}

// Takes over the editor. The order of adding is also the order in which storeInstanceValues writes
// the values.
void KNTilePackageReportEditor::addContentEditor(KNTilePackageEditorContentEditor* editor)
{
    contentEditors.append(editor);
}

KNTilePackageEditorContentEditor* KNTilePackageReportEditor::contentEditor(const QString& guid) const
{
    return findByGuid(contentEditors, guid);
}

QList<KNTilePackageEditorContentEditor*> KNTilePackageReportEditor::contentEditorsOfModel(KNTemplateModel* model) const
{
    // Null stands for no restriction, not for the editors that have no model.
    if (!model)
        return contentEditors;
    QList<KNTilePackageEditorContentEditor*> found;
    for (KNTilePackageEditorContentEditor* editor : contentEditors) {
        if (editor->model() == model)
            found.append(editor);
    }
    return found;
}

// The conditions add up, and a null model again leaves the model out of account.
QList<KNTilePackageEditorContentEditor*> KNTilePackageReportEditor::contentEditorsInCategory(
    const QString& category, bool withControlsOnly, KNTemplateModel* model) const
{
    QList<KNTilePackageEditorContentEditor*> found;
    for (KNTilePackageEditorContentEditor* editor : contentEditors) {
        if (editor->category() != category || (withControlsOnly && !editor->hasControls()))
            continue;
        if (model && editor->model() != model)
            continue;
        found.append(editor);
    }
    return found;
}

QList<QPair<QString, QString>> KNTilePackageReportEditor::categories(bool withEmpty) const
{
    // Looked up by the language of the settings. Without a table, or without an entry for the key,
    // the label given to setCategory is shown.
    const KNTranslation* table = translation(KNSettingsManager::instance()->language(false));
    QList<QPair<QString, QString>> pairs;
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it) {
        const QStringList translated = table ? table->entries(it.key(), KNTranslation::UI_CATEGORY) : QStringList();
        pairs.append({it.key(), translated.isEmpty() ? it.value() : translated.first()});
    }
    if (withEmpty)
        pairs.append({QString(), QString()});
    return pairs;
}

void KNTilePackageReportEditor::setCategory(const QString& key, const QString& label)
{
    m_categories.insert(key, label);
}

// On true the model belongs to this object; on false (null, no guid, or a guid already taken) it
// stays with the caller.
bool KNTilePackageReportEditor::addTemplateModel(KNTemplateModel* model)
{
    if (!model || model->guid().isEmpty() || models.contains(model->guid()))
        return false;
    // The flag is needed because the map sorts by guid, so the model registered first cannot be
    // told from its place.
    if (models.isEmpty())
        model->setDefault(true);
    models.insert(model->guid(), model);
    return true;
}

KNTemplateModel* KNTilePackageReportEditor::templateModel(const QString& guid) const
{
    return models.value(guid, nullptr);
}

QList<KNTemplateModel*> KNTilePackageReportEditor::templateModels() const
{
    return models.values();
}

KNTemplateModel* KNTilePackageReportEditor::defaultTemplateModel() const
{
    for (KNTemplateModel* model : models) {
        if (model->isDefault())
            return model;
    }
    return nullptr;
}

KNTemplateModel* KNTilePackageReportEditor::currentModel() const
{
    return m_currentInstance ? m_currentInstance->model() : nullptr;
}

QString KNTilePackageReportEditor::currentModelGuid() const
{
    const KNTemplateModel* model = currentModel();
    return model ? model->guid() : QString();
}

// Null means that there was nothing to choose between or that the dialog was cancelled. Callers
// create the page without a model in both cases, and linkInstances later gives such pages the
// default model.
KNTemplateModel* KNTilePackageReportEditor::chooseTemplateModel(const QString& title)
{
    if (models.size() < 2)
        return nullptr;
    KNModelSelectionDialog dialog(nullptr);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (KNDialogRunner::exec(&dialog) == 0)
        return nullptr;
    return dialog.selectedModel();
}

bool KNTilePackageReportEditor::addLayout(KNReportLayout* layout)
{
    // On false the layout has not been taken over and remains the caller's.
    if (!layout || m_layouts.contains(layout->guid()))
        return false;
    m_layouts.insert(layout->guid(), layout);
    return true;
}

KNReportLayout* KNTilePackageReportEditor::layout(const QString& guid) const
{
    return m_layouts.value(guid, nullptr);
}

QList<KNReportLayout*> KNTilePackageReportEditor::layouts() const
{
    return m_layouts.values();
}

void KNTilePackageReportEditor::registerTemplateBloc(const QString& guid, KNReportSectionBloc* bloc)
{
    // The first bloc under a guid stays; a later one is neither stored nor deleted here.
    if (!templateBlocs.contains(guid))
        templateBlocs.insert(guid, bloc);
}

KNReportSectionBloc* KNTilePackageReportEditor::templateBloc(const QString& guid) const
{
    return templateBlocs.value(guid, nullptr);
}

// With create set the answer is never null, and an empty database is registered under a name not
// seen before. Otherwise an unknown name gives null.
KNReportDatabase* KNTilePackageReportEditor::textDatabase(const QString& name, bool create)
{
    KNReportDatabase* database = databases.value(name, nullptr);
    if (!database && create) {
        database = new KNReportDatabase;
        databases.insert(name, database);
    }
    return database;
}

QList<KNReportDatabase*> KNTilePackageReportEditor::textDatabases() const
{
    return databases.values();
}

void KNTilePackageReportEditor::setDropCap(KNDropCap* dropCap, const QString& guid)
{
    replaceEntry(dropCaps, guid, dropCap);
}

KNDropCap* KNTilePackageReportEditor::dropCap(const QString& guid) const
{
    return dropCaps.value(guid, nullptr);
}

void KNTilePackageReportEditor::setOutline(KNOutline* outline, const QString& guid)
{
    replaceEntry(outlines, guid, outline);
}

KNOutline* KNTilePackageReportEditor::outline(const QString& guid) const
{
    return outlines.value(guid, nullptr);
}

void KNTilePackageReportEditor::setTranslation(const QString& language, KNTranslation* translation)
{
    // Language keys are kept in lower case here and in translation(), so "FR" and "fr" share one
    // table.
    replaceEntry(translations, language.toLower(), translation);
}

KNTranslation* KNTilePackageReportEditor::translation(const QString& language) const
{
    return translations.value(language.toLower(), nullptr);
}

void KNTilePackageReportEditor::addImageFragment(KNImageFragment* fragment)
{
    // Unlike replaceEntry, this keeps the registered object, because editor icons hold pointers to
    // it. Only the picture is carried over and the new object is deleted, so a caller must not use
    // its own pointer afterwards but ask for the guid again.
    KNImageFragment* registered = imageFragments.value(fragment->guid(), nullptr);
    if (!registered) {
        imageFragments.insert(fragment->guid(), fragment);
        return;
    }
    if (registered == fragment)
        return;
    registered->setPixmap(fragment->pixmap());
    delete fragment;
}

KNImageFragment* KNTilePackageReportEditor::imageFragment(const QString& guid) const
{
    return imageFragments.value(guid, nullptr);
}

void KNTilePackageReportEditor::removeImageFragment(KNImageFragment* fragment, bool destroy)
{
    // Checks the object as well as its guid, so another fragment registered under the same guid is
    // left alone.
    if (!fragment || imageFragments.value(fragment->guid(), nullptr) != fragment)
        return;
    imageFragments.remove(fragment->guid());
    // The text editor's list holds the same pointers and would otherwise keep one to a deleted
    // fragment. Without destroy the fragment passes to the caller.
    m_textEditorFragments.removeAll(fragment);
    if (destroy)
        delete fragment;
}

QList<KNImageFragment*> KNTilePackageReportEditor::imageFragmentsWithInternalGuid(const QString& internalGuid) const
{
    return valuesWhere(imageFragments,
                       [&internalGuid](const KNImageFragment* fragment) { return fragment->internalGuid() == internalGuid; });
}

QList<KNImageFragment*> KNTilePackageReportEditor::createdFragments() const
{
    return valuesWhere(imageFragments,
                       [](const KNImageFragment* fragment) { return fragment->kind() == KNImageFragment::KIND_CREATED; });
}

KNImageFragment* KNTilePackageReportEditor::miniBoardFragment() const
{
    return m_miniBoardFragment;
}

// Takes over the fragment. Setting the same one again keeps it, and null deletes the one held.
void KNTilePackageReportEditor::setMiniBoardFragment(KNImageFragment* fragment)
{
    if (fragment != m_miniBoardFragment)
        delete m_miniBoardFragment;
    m_miniBoardFragment = fragment;
}

void KNTilePackageReportEditor::addTextEditorFragment(KNImageFragment* fragment)
{
    if (!m_textEditorFragments.contains(fragment))
        m_textEditorFragments.append(fragment);
}

QList<KNImageFragment*> KNTilePackageReportEditor::textEditorFragments(int mask) const
{
    QList<KNImageFragment*> found;
    for (KNImageFragment* fragment : m_textEditorFragments) {
        // The mask is a set of kind bits; one shared bit is enough for a fragment to be listed.
        if (fragment->kind() & mask)
            found.append(fragment);
    }
    return found;
}

KNImageFragment* KNTilePackageReportEditor::textEditorFragment(const QString& guid) const
{
    return findByGuid(m_textEditorFragments, guid);
}

KNEditorIcon* KNTilePackageReportEditor::createEditorIcon()
{
    // Ids repeat within a second now and then; a taken name would replace a placed icon.
    QString name;
    do
        name = QStringLiteral("{VLM}") + KNUtils::uniqueId();
    while (icons.contains(name));
    auto* icon = new KNEditorIcon;
    icon->setName(name);
    // Registered before it is returned, so the icon already belongs to this object;
    // removeEditorIcon is the way to delete it.
    icons.insert(name, icon);
    return icon;
}

void KNTilePackageReportEditor::setEditorIcon(KNEditorIcon* icon)
{
    // The key is the name the icon has now. Renaming it afterwards would leave it registered under
    // the old name.
    replaceEntry(icons, icon->name(), icon);
}

KNEditorIcon* KNTilePackageReportEditor::editorIcon(const QString& name) const
{
    return icons.value(name, nullptr);
}

KNEditorIcon* KNTilePackageReportEditor::findEditorIcon(const QString& name) const
{
    return editorIcon(name);
}

bool KNTilePackageReportEditor::removeEditorIcon(const QString& name)
{
    KNEditorIcon* icon = icons.take(name);
    if (!icon)
        return false;
    delete icon;
    return true;
}

QList<KNEditorIcon*> KNTilePackageReportEditor::editorIcons(bool editableOnly) const
{
    // Asking for editable icons also leaves out those without a fragment.
    return valuesWhere(icons, [editableOnly](const KNEditorIcon* icon) {
        return !editableOnly || (icon->fragment() && icon->fragment()->isEditable());
    });
}

QList<KNEditorIcon*> KNTilePackageReportEditor::allEditorIcons() const
{
    return editorIcons(false);
}

QList<KNEditorIcon*> KNTilePackageReportEditor::editableItems(bool editable) const
{
    Q_UNUSED(editable)
    return editorIcons(true);
}

void KNTilePackageReportEditor::addAssetCreator(KNAssetCreator* creator)
{
    replaceEntry(m_assetCreators, creator->guid(), creator);
}

KNAssetCreator* KNTilePackageReportEditor::assetCreator(const QString& guid) const
{
    return m_assetCreators.value(guid, nullptr);
}

QList<KNAssetCreator*> KNTilePackageReportEditor::assetCreators() const
{
    return m_assetCreators.values();
}

// True means that nothing was waiting. False means that fragments have just been rebuilt, so a
// caller can tell that pictures may have changed. The guids come from setPendingFragments or the
// refresh message, and one internal guid may stand for several fragments.
bool KNTilePackageReportEditor::generatePendingAssets()
{
    if (m_pendingFragments.isEmpty())
        return true;
    for (const QString& internalGuid : qAsConst(m_pendingFragments)) {
        for (KNImageFragment* fragment : imageFragmentsWithInternalGuid(internalGuid))
            buildImageFragment(fragment->properties());
    }
    // Emptied only after the loop, which reads the list; the next call then answers true unless
    // new guids have come in.
    m_pendingFragments.clear();
    return false;
}

QStringList KNTilePackageReportEditor::pendingFragments() const
{
    return m_pendingFragments;
}

void KNTilePackageReportEditor::setPendingFragments(const QStringList& internalGuids)
{
    m_pendingFragments = internalGuids;
}

// The name is the key. On false the item stays with the caller; on true it is owned here, and its
// bloc, if it has one, is shown by the report.
bool KNTilePackageReportEditor::addPageItem(KNReportPageItem* item)
{
    if (!item || m_pageItems.contains(item->name()))
        return false;
    m_pageItems.insert(item->name(), item);
    if (item->bloc())
        m_report->addBloc(item->bloc());
    return true;
}

bool KNTilePackageReportEditor::removePageItem(KNReportPageItem* item)
{
    if (!item || m_pageItems.value(item->name(), nullptr) != item)
        return false;
    // A drag under way would otherwise end on a deleted item.
    if (m_draggedPageItem == item)
        m_draggedPageItem = nullptr;
    // The report gives the bloc back; with the item gone nobody would delete it.
    if (KNReportSectionBloc* bloc = item->bloc()) {
        m_report->removeBloc(bloc);
        delete bloc;
    }
    // The name is read from the item, so the entry has to go before the item does.
    m_pageItems.remove(item->name());
    delete item;
    return true;
}

KNReportPageItem* KNTilePackageReportEditor::pageItem(const QString& name) const
{
    return m_pageItems.value(name, nullptr);
}

QList<KNReportPageItem*> KNTilePackageReportEditor::pageItems(KNReportInstance* instance) const
{
    // An item without a parent instance belongs to every page. A null instance lists the items of
    // all pages.
    return valuesWhere(m_pageItems, [instance](const KNReportPageItem* item) {
        return !instance || !item->parentInstance() || item->parentInstance() == instance;
    });
}

QList<KNReportPageItem*> KNTilePackageReportEditor::pageItemsAt(KNReportInstance* instance, const QPoint& point) const
{
    QList<KNReportPageItem*> found;
    // The items come in the order of their names, which says nothing about which one lies on top.
    for (KNReportPageItem* item : pageItems(instance)) {
        if (item->bounds().contains(point))
            found.append(item);
    }
    return found;
}

// Starts a drag that has to end in releasePageItem, which leaves the item where it is by then, or
// in dropPageItem, which takes it back to the start. Until then its bloc is hidden.
bool KNTilePackageReportEditor::beginDragPageItem(KNReportPageItem* item)
{
    if (!item || m_pageItems.value(item->name(), nullptr) != item)
        return false;
    dragStartPosition = item->position();
    m_draggedPageItem = item;
    if (item->bloc())
        item->bloc()->setVisible(false);
    return true;
}

KNReportPageItem* KNTilePackageReportEditor::draggedPageItem() const
{
    return m_draggedPageItem;
}

// Ends the drag and shows the bloc again without touching the item's position.
void KNTilePackageReportEditor::releasePageItem()
{
    if (!m_draggedPageItem)
        return;
    if (m_draggedPageItem->bloc())
        m_draggedPageItem->bloc()->setVisible(true);
    m_draggedPageItem = nullptr;
}

void KNTilePackageReportEditor::dropPageItem()
{
    if (!m_draggedPageItem)
        return;
    // Puts the item back where beginDragPageItem found it and renews its bloc before the release,
    // which forgets the item and makes the bloc visible.
    m_draggedPageItem->setPosition(dragStartPosition);
    m_draggedPageItem->updateBloc();
    releasePageItem();
}

KNReportSectionBloc* KNTilePackageReportEditor::bloc(const QString& guid) const
{
    // The blocs inside sections are searched first, then those added to the report directly.
    for (KNReportSection* section : m_report->sections()) {
        if (KNReportSectionBloc* found = KNReportSection::blocByGuid(section->blocs(), guid))
            return found;
    }
    return KNReportSection::blocByGuid(m_report->blocs(), guid);
}

QPoint KNTilePackageReportEditor::blocPosition(KNReportSectionBloc* bloc) const
{
    int page = bloc->pageIndex();
    // Page -1 means that the bloc follows the current page. Its coordinates are stored as text and
    // resolved for that page, so they can differ from page to page.
    if (page == -1)
        page = m_currentInstance ? m_currentInstance->pageNumber() : 0;
    return KNValueResolver(owner).resolvePoint(bloc->property(QStringLiteral("position_x")).toString(),
                                               bloc->property(QStringLiteral("position_y")).toString(), QVariant(page));
}

QString KNTilePackageReportEditor::composeBlocText(KNReportSectionBloc* bloc, int value) const
{
    // The bloc goes along as a pointer in a QVariant, as the context in which expressions are
    // evaluated. Any value but 0 turns bullet lines into tables.
    return composeText(bloc->property(QStringLiteral("content")).toStringList(), value != 0,
                       KNMessageManager::pointerValue(bloc));
}

int KNTilePackageReportEditor::suggestedBlocWidth(KNReportSectionBloc* bloc) const
{
    if (!bloc)
        return 0;
    // The text is read into a document made just for measuring, with its bullets already made into
    // tables, and the width of that layout is the answer.
    QTextDocument document;
    KNTextBounds::read(&document, composeBlocText(bloc, 1), bloc->textOwner());
    return document.size().toSize().width();
}

// Joins the tokens without separators, by their first character: "{" starts an expression, whose
// result is written as a number; "%a:b" goes to the value resolver; "%abc" puts in what the
// content editor "abc" shows; anything else is literal text. Bullets become tables only in literal
// text and in that of editors.
QString KNTilePackageReportEditor::composeText(const QStringList& tokens, bool bulletTables,
                                               const QVariant& context) const
{
    QString text;
    for (const QString& token : tokens) {
        // Blanks before a brace do not matter, but a percent sign has to be the very first
        // character of the token.
        const QString simplified = token.simplified();
        if (simplified.startsWith(QLatin1Char('{'))) {
            text += QString::number(evaluateExpression(simplified, KNRessourceManager::instance()->tilePackage(), context));
            continue;
        }
        if (token.startsWith(QLatin1Char('%'))) {
            if (token.contains(QLatin1Char(':'))) {
                text += KNValueResolver(owner).resolveString(token, QVariant());
                continue;
            }
            if (const KNTilePackageEditorContentEditor* editor = contentEditor(token.mid(1))) {
                const QString shown = editor->displayText(currentLanguage());
                text += bulletTables ? bulletsToTables(shown) : shown;
            }
            // A guid without an editor adds nothing, so the token does not appear in the text.
            continue;
        }
        text += bulletTables ? bulletsToTables(token) : token;
    }
    return text;
}

// Describes the state of the report as lines of text; comparing the lists of two moments tells
// whether something changed in between.
QStringList KNTilePackageReportEditor::modifiedSignature()
{
    // Changes still held only by the editors must be part of the signature, so this call also
    // writes to the current page's store.
    storeInstanceValues();
    QStringList lines;
    for (const KNReportInstance* instance : m_instances) {
        for (const QString& key : instance->keys()) {
            const QStringList items = instance->value(key).toStringList();
            if (items.size() <= 1 || items.at(1) == QLatin1String("pixmap"))
                continue;
            // The entry spin_box, guid, 4 under the key 00000003 becomes the instance's guid
            // followed by "|00000003|4.". The dot behind each item keeps "1", "23" apart from
            // "12", "3".
            QString line = instance->guid() + QLatin1Char('|') + key + QLatin1Char('|');
            for (int index = 2; index < items.size(); ++index)
                line += items.at(index) + QLatin1Char('.');
            lines.append(line);
        }
    }
    for (const KNReportPageItem* item : m_pageItems)
        lines.append(QStringLiteral("GB_") + item->name() + QLatin1Char('|') + item->signature());
    for (const KNEditorIcon* icon : icons)
        lines.append(QStringLiteral("IF_%1|%2.%3").arg(icon->name()).arg(icon->scale()).arg(icon->offset()));
    lines += m_reportTemplate->signature();
    return lines;
}

void KNTilePackageReportEditor::updateEffects()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package)
        return;
    for (KNEffect* effect : package->effects())
        effect->update();
}

bool KNTilePackageReportEditor::customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect)
{
    Q_UNUSED(painter)
    Q_UNUSED(bloc)
    Q_UNUSED(blocRect)
    return false;
}

// Replaces all pages with one for each store; an empty list leaves the existing pages alone. The
// editors are not loaded yet, and parent pages are linked later by linkParentInstances, since a
// parent may come after its child in the list.
void KNTilePackageReportEditor::restoreInstances(const QList<KNValueStore*>& stores)
{
    if (stores.isEmpty())
        return;
    qDeleteAll(m_instances);
    m_instances.clear();
    // It pointed at one of the pages just deleted, or at the default instance, which is no page.
    m_currentInstance = nullptr;
    for (KNValueStore* store : stores) {
        auto* instance = new KNReportInstance(this);
        instance->setProperties(store);
        m_instances.append(instance);
    }
    m_currentInstance = m_instances.first();
}

// Writes the state of all content editors into the current page's store, as lists of a kind, the
// editor's guid and its values, which restoreInstanceValues reads back. For an editable text
// editor that comes first, these are text under 00000000, text_full_font under 00000001 and
// visibility under 00000002.
void KNTilePackageReportEditor::storeInstanceValues()
{
    if (!m_currentInstance)
        return;
    // The keys are counted anew each time, so leftovers of a longer earlier run would otherwise be
    // read back together with the new entries.
    m_currentInstance->clearValues();
    int counter = 0;
    // Filled to eight digits so that sorting as text follows the count: "00000009" comes before
    // "00000010", whereas "9" would come after "10".
    auto nextKey = [&counter]() { return QStringLiteral("%1").arg(counter++, 8, 10, QLatin1Char('0')); };
    auto flagText = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    using Editor = KNTilePackageEditorContentEditor;
    for (const Editor* editor : qAsConst(contentEditors)) {
        const QString guid = editor->guid();
        // The value entries of one editor share a key, taken only when one is written, so the
        // keys run without gaps.
        QString key;
        const bool composer = editor->internalType() == Editor::editor_type_db_text_composer;
        const bool typed = editor->type() == Editor::color_picker || editor->type() == Editor::combobox
            || editor->type() == Editor::spinbox || (editor->type() == Editor::text_editor && editor->isEditable());
        // An editor with nothing but its visibility takes no key here.
        if (composer || typed)
            key = nextKey();
        if (composer)
            m_currentInstance->setValue(key, QStringList{QStringLiteral("db_text_composer"), guid} + editor->value().toStringList());
        if (editor->type() == Editor::color_picker) {
            m_currentInstance->setValue(key, QStringList{QStringLiteral("color_picker"), guid} + editor->value().toStringList());
        } else if (editor->type() == Editor::text_editor && editor->isEditable()) {
            m_currentInstance->setValue(key, QStringList{QStringLiteral("text"), guid, editor->value().toString()});
            m_currentInstance->setValue(nextKey(), QStringList{QStringLiteral("text_full_font"), guid, flagText(editor->fullFont())});
        } else if (editor->type() == Editor::combobox) {
            // Both the text and the index of the choice are stored. The reading side also accepts
            // the forms "id" and "value", which carry only one of them.
            m_currentInstance->setValue(key, QStringList{QStringLiteral("combobox"), guid, QStringLiteral("value_ex"),
                                                         editor->value().toString(), QString::number(editor->currentIndex())});
        } else if (editor->type() == Editor::spinbox) {
            m_currentInstance->setValue(key, QStringList{QStringLiteral("spin_box"), guid, editor->value().toString()});
        }
        // Written for every editor, whatever its type, with a key of its own.
        m_currentInstance->setValue(nextKey(), QStringList{QStringLiteral("visibility"), guid, flagText(editor->isVisible())});
    }
}

// Loads a store, the current page's if none is given, in three passes: first editors and icons,
// then the global entries that create page items, then the entries that describe these items,
// which must exist by then. Editors are looked up in this object; icons, fragments and page items
// in the open package's controller.
void KNTilePackageReportEditor::restoreInstanceValues(KNValueStore* values)
{
    if (!values)
        values = m_currentInstance ? m_currentInstance->valueStore() : nullptr;
    if (!values)
        return;
    // Keys are zero-filled counters: sorted, they come in the order they were written.
    QStringList keys = values->keys();
    keys.sort();
    KNTilePackageReportEditor* current = currentController();
    auto entryOf = [values](const QString& key) {
        // Four empty strings behind the entry let positions 0 to 3 be read even when it is empty.
        return values->value(key).toStringList() + QStringList{QString(), QString(), QString(), QString()};
    };
    for (const QString& key : keys) {
        const QStringList entry = entryOf(key);
        const QString kind = entry.at(0);
        if (kind == QLatin1String("editable_icon")) {
            auto* icon = new KNEditorIcon;
            icon->setName(entry.at(1));
            // The mini board's picture is held apart from the registered fragments, so it has a
            // name of its own here.
            if (entry.at(2) == QLatin1String("{mini_board}")) {
                icon->setType(2);
                icon->setFragment(current ? current->miniBoardFragment() : nullptr);
            } else {
                icon->setFragment(current ? current->imageFragment(entry.at(2)) : nullptr);
            }
            icon->setEditorName(entry.at(3));
            icon->setScale(entry.at(4).toInt());
            icon->setOffset(entry.at(5).toInt());
            // An icon of the same name is replaced and deleted, so loading a page again does not
            // double its icons.
            if (current)
                current->setEditorIcon(icon);
            else
                delete icon;
            continue;
        }
        KNTilePackageEditorContentEditor* editor = contentEditor(entry.at(1));
        // The package may have no editor of that guid; the entry is then passed over and the rest
        // still loaded.
        if (!editor)
            continue;
        // Read again without the padding, whose empty strings would otherwise end up among the
        // editor's values.
        const QStringList stored = values->value(key).toStringList().mid(2);
        if (kind == QLatin1String("combobox")) {
            if (entry.at(2) == QLatin1String("id")) {
                bool number = false;
                const int index = entry.at(3).toInt(&number);
                // The index counts from zero in the editor's list of choices. One outside the list
                // leaves the editor as it is.
                if (number && index >= 0 && index < editor->contentList().size())
                    editor->setValue(editor->contentList().at(index));
            } else if (entry.at(2) == QLatin1String("value")) {
                editor->setValue(entry.at(3));
            } else if (entry.at(2) == QLatin1String("value_ex")) {
                editor->setValue(QStringList{entry.at(3), entry.at(4)});
            }
        } else if (kind == QLatin1String("db_text_composer")) {
            QStringList texts = stored;
            // Only empty texts at the front are dropped; those between or behind others keep their
            // places.
            while (!texts.isEmpty() && texts.first().isEmpty())
                texts.removeFirst();
            editor->setValue(texts);
        } else if (kind == QLatin1String("color_picker")) {
            editor->setValue(stored);
        } else if (kind == QLatin1String("spin_box") || kind == QLatin1String("text")) {
            editor->setValue(entry.at(2));
        } else if (kind == QLatin1String("visibility")) {
            editor->setVisible(entry.at(2) == QLatin1String("true"));
        } else if (kind == QLatin1String("text_full_font")) {
            editor->setFullFont(entry.at(2) == QLatin1String("true"));
        }
    }
    for (const QString& key : keys) {
        const QStringList entry = entryOf(key);
        // Other generated_bloc entries wait for the next pass, so their order relative to the
        // global one does not matter.
        if (entry.at(0) != QLatin1String("generated_bloc") || entry.at(2) != QLatin1String("global"))
            continue;
        auto* item = new KNReportPageItem;
        item->setName(entry.at(1));
        // An item whose name is taken is never registered.
        if (!item->load(entry.mid(3)))
            delete item;
    }
    for (const QString& key : keys) {
        const QStringList entry = entryOf(key);
        if (entry.at(0) != QLatin1String("generated_bloc"))
            continue;
        KNReportPageItem* item = current ? current->pageItem(entry.at(1)) : nullptr;
        if (!item)
            continue;
        const QString what = entry.at(2);
        if (what == QLatin1String("parent_instance")) {
            // A guid that names no page here leaves the item's parent instance unchanged.
            if (KNReportInstance* instance = instanceByGuid(entry.at(3)))
                item->setParentInstance(instance);
        } else if (what == QLatin1String("mirroring")) {
            item->setHorizontalMirror(entry.at(3) == QLatin1String("true"));
            item->setVerticalMirror(entry.at(4) == QLatin1String("true"));
        } else if (what == QLatin1String("rotation")) {
            item->setRotation(entry.at(3).toInt());
        } else if (what == QLatin1String("pixmap")) {
            // Project files come from anywhere: the picture is inflated with a cap.
            QByteArray bytes;
            QPixmap picture;
            // A picture that exceeds the cap or cannot be decoded is left out, and the item keeps
            // the one it has.
            if (KNUtils::uncompress(values->value(key).toList().value(3).toByteArray(), kMaximumPictureBytes, &bytes)
                && picture.loadFromData(bytes))
                item->setPixmap(new QPixmap(picture));
        }
    }
}

void KNTilePackageReportEditor::assignOrphanPageItems()
{
    // With a single page there is no doubt about where an item belongs. With several, items
    // without a parent go on being listed for all of them.
    if (m_instances.size() != 1)
        return;
    KNReportInstance* first = m_instances.first();
    for (KNReportPageItem* item : qAsConst(m_pageItems)) {
        if (!item->parentInstance())
            item->setParentInstance(first);
    }
}

bool KNTilePackageReportEditor::linkParentInstances()
{
    for (KNReportInstance* instance : qAsConst(m_instances)) {
        // Three empty strings behind the entry let position 2, the parent's guid, be read even
        // when the instance has no such entry.
        const QStringList items = instance->properties()->value(KNReportInstance::KEY_PARENT_INSTANCE).toStringList()
            + QStringList{QString(), QString(), QString()};
        const QString parentGuid = items.at(2);
        if (parentGuid.isEmpty())
            continue;
        KNReportInstance* parent = findByGuid(m_instances, parentGuid);
        // A chain returning to the instance is refused like a guid that names nobody.
        if (!parent || !instance->setParentInstance(parent))
            return false;
    }
    return true;
}

void KNTilePackageReportEditor::applyCurrentInstance()
{
    if (!m_currentInstance)
        return;
    restoreInstanceValues(m_currentInstance->valueStore());
    // Sent after the editors are loaded, so that whoever redraws or rebuilds its controls finds
    // the new page's values. An instance that sticks to a page only needs an update; the others
    // have their controls built anew.
    send(m_globalSettings->instantiationType() == KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES
             ? KNMessageManager::MSG_REPORT_UPDATE
             : KNMessageManager::MSG_REPORT_REBUILD_CONTROLS);
}

void KNTilePackageReportEditor::linkInstances()
{
    // Comes first because the pages counted below result from the sections in the report.
    m_reportTemplate->copySectionsToReport();
    if (m_globalSettings->instantiationType() == KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES) {
        m_report->paginate();
        const int pages = m_report->pageCount();
        // One instance and three pages give two new instances, both taking the first as their
        // parent. Surplus instances are not removed.
        while (m_instances.size() < pages) {
            KNReportInstance* added = createInstance(nullptr);
            // createInstance has already appended the new page, so a size of 1 means that it is
            // the first one itself and must not become its own parent.
            if (m_instances.size() > 1)
                added->setParentInstance(m_instances.first());
        }
        for (int index = 0; index < m_instances.size(); ++index) {
            // Only instances without a page guid get the one at their index; a guid already set
            // keeps the instance tied to its page.
            if (m_instances.at(index)->pageGuid().isEmpty())
                m_instances.at(index)->setPageGuid(m_report->pageGuid(index));
        }
    }
    if (KNTemplateModel* model = defaultTemplateModel()) {
        for (KNReportInstance* instance : qAsConst(m_instances)) {
            // A model chosen for a page is kept.
            if (!instance->model())
                instance->setModel(model);
        }
    }
    m_reportTemplate->applyVisibility();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_PAGE_CHANGED, this);
}

void KNTilePackageReportEditor::message(KNMessageManager::_Message id, QVariant value)
{
    if (id == KNMessageManager::MSG_REPORT_FORCE_REFRESH_FRAGMENTS) {
        // Only remembered here; the fragments are rebuilt at the next call of
        // generatePendingAssets.
        m_pendingFragments = value.toStringList();
        return;
    }
    if (id == KNMessageManager::MSG_PROJECT_OPENED) {
        // Done before the message, so that the views count the right pages as visible.
        applyPageDisplayEditors();
        send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
        return;
    }
    switch (id) {
    case KNMessageManager::MSG_REPORT_NEW_PAGE: {
        // Has to precede createInstance, whose result takes the place of the current page.
        // Cancelling the choice of a model does not stop the new page; it is created without one.
        storeInstanceValues();
        storeCurrentThumbnail();
        KNTemplateModel* model = chooseTemplateModel(QString());
        m_currentInstance = createInstance(model);
        applyCurrentInstance();
        send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
        break;
    }
    case KNMessageManager::MSG_REPORT_NEXT_PAGE:
        stepPage(false);
        break;
    case KNMessageManager::MSG_REPORT_PREVIOUS_PAGE:
        stepPage(true);
        break;
    case KNMessageManager::MSG_REPORT_FIRST_PAGE:
        goToEndPage(false);
        break;
    case KNMessageManager::MSG_REPORT_LAST_PAGE:
        goToEndPage(true);
        break;
    case KNMessageManager::MSG_REPORT_DELETE_PAGE:
        deleteCurrentPage();
        break;
    case KNMessageManager::MSG_REPORT_SHOW_GALLERY: {
        // Taken before the dialog opens, so that the gallery shows the current page as it is now.
        storeCurrentThumbnail();
        KNReportThumbnailsDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    case KNMessageManager::MSG_REPORT_GOTO_PAGE:
        // The pointer is not followed here; goToInstance ignores one that is not among the pages.
        if (auto* instance = static_cast<KNReportInstance*>(KNMessageManager::pointerFromValue(value)))
            goToInstance(instance, true);
        break;
    case KNMessageManager::MSG_REPORT_HIDE_PAGE:
        setPageVisible(value.toString(), false);
        break;
    case KNMessageManager::MSG_REPORT_SHOW_PAGE:
        setPageVisible(value.toString(), true);
        break;
    default:
        break;
    }
}

KNRenderedBoardBuilder* KNTilePackageReportEditor::renderedBoardBuilder() const
{
    return m_renderedBoard;
}

// The answer tells whether the bloc was dealt with here: false for any bloc that is not a tile
// list, true for a hidden one, for which nothing needs to be painted.
bool KNTilePackageReportEditor::renderTileListBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc)
{
    if (bloc->property(QStringLiteral("real_type")).toString() != QLatin1String("tile_list"))
        return false;
    if (!bloc->isVisible())
        return true;
    // Paired with the restore below, so that the shift to the bloc's place does not move what is
    // painted after it.
    painter->save();
    painter->translate(bloc->position() + offset);
    // The item list shows the board as it is now, so the picture is made again each time.
    m_renderedBoard->invalidate();
    // Called for the rebuilding it causes, not for its result: the item list painted next belongs
    // to the board just built.
    m_renderedBoard->pixmap();
    m_renderedBoard->itemList()->paint(painter);
    painter->restore();
    return true;
}

// Draws ids until the text editor of the open package has no fragment of that guid. Other
// registries are not asked, and without a package the first id is taken.
QString KNTilePackageReportEditor::uniqueGuid()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    const KNTilePackageReportEditor* controller = package ? package->reportEditor() : nullptr;
    QString guid;
    do
        guid = QStringLiteral("{VLM}") + KNUtils::uniqueId();
    while (controller && controller->textEditorFragment(guid));
    return guid;
}
