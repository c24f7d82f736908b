#pragma once

#include "knmessagemanager.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariant>

class KNAssetCreator;
class KNDropCap;
class KNEditorIcon;
class KNImageFragment;
class KNOutline;
class KNRenderedBoardBuilder;
class KNReportDatabase;
class KNReportGlobalSettings;
class KNReportInstance;
class KNReportLayout;
class KNReportPageItem;
class KNReportSection;
class KNReportSectionBloc;
class KNReportTemplate;
class KNTemplateModel;
class KNTilePackage;
class KNTilePackageEditorContentEditor;
class KNTilePackageReport;
class KNTilePackageReportRenderDelegate;
class KNTranslation;
class KNValueResolver;
class KNValueStore;
class QPainter;
class QSettings;

// The report of a report-generator package: the report model laid out into pages, its
// template, the rendered board, the report instances and the registries of everything the
// package's editor sections define. Owned by the package.
class KNTilePackageReportEditor : public QObject
{
    Q_OBJECT

public:
    explicit KNTilePackageReportEditor(KNTilePackage* package);
    ~KNTilePackageReportEditor() override;

    KNTilePackage* package() const;
    KNTilePackageReport* report() const;
    KNReportGlobalSettings* globalSettings() const;
    KNReportTemplate* reportTemplate() const;
    void invalidateRenderedBoard();
    KNRenderedBoardBuilder* renderedBoard() const;
    // Never null: made with the controller.
    KNRenderedBoardBuilder* renderedBoardBuilder() const;
    KNReportSectionBloc* tileListBloc() const;

    // Instances. The default instance holds the package's default editor values.
    KNReportInstance* defaultInstance() const;
    KNReportInstance* currentInstance() const;
    void setCurrentInstance(KNReportInstance* instance);
    // All instances in page order, or the visible ones only.
    QList<KNReportInstance*> instances(bool visibleOnly = false) const;
    int instanceCount(bool visibleOnly) const;
    // -1 when the current instance is not in that list.
    int currentInstanceIndex(bool visibleOnly) const;
    // The report page of the current instance; 0 unless the pages stick to the template.
    int currentPageNumber() const;
    KNReportInstance* instanceByGuid(const QString& guid) const;
    // "/" + a page guid, or the index of an instance among all of them.
    static KNReportInstance* instanceByReference(const QString& reference);
    // Takes the instance over.
    void addInstance(KNReportInstance* instance);
    // A new page with a fresh guid, appended; not made current.
    KNReportInstance* createInstance(KNTemplateModel* model);
    void deleteInstances();
    // A visible current instance stays; else the first visible one, else instance 0 made visible.
    void ensureCurrentInstance();
    // Sets up the first report instance once the project's packages are finalised.
    bool initializeInstances();
    // Gives each section with a "from_guid" its source section; false at an unknown guid.
    bool linkSections();
    // Asks first; refused with one page or when other pages take their values from it.
    void deleteCurrentPage();
    void setPageVisible(const QString& reference, bool visible);
    void storeCurrentThumbnail();

    // Special content editors, chosen by their internal type.
    void setBackgroundPictureEditor(KNTilePackageEditorContentEditor* editor);
    void setLayoutListEditor(KNTilePackageEditorContentEditor* editor);
    void setItemListSizeEditor(KNTilePackageEditorContentEditor* editor);
    void setItemListBorderEditor(KNTilePackageEditorContentEditor* editor);
    void setLanguageSelectEditor(KNTilePackageEditorContentEditor* editor);
    KNTilePackageEditorContentEditor* backgroundPictureEditor() const;
    KNTilePackageEditorContentEditor* layoutListEditor() const;
    KNTilePackageEditorContentEditor* itemListSizeEditor() const;
    KNTilePackageEditorContentEditor* itemListBorderEditor() const;
    KNTilePackageEditorContentEditor* languageSelectEditor() const;
    KNTilePackageEditorContentEditor* tilesListEditor() const;
    // Binds the special editors of the instance's model; null means the current instance.
    void bindInternalEditors(KNReportInstance* instance = nullptr);
    QString currentLanguage() const;
    KNReportLayout* currentLayout() const;
    // The current layout's page size in pixels; without a layout, 210 x 297 mm at 200 dpi.
    QSize pagePixelSize() const;

    // Content editors, in reading order; the controller owns them.
    void addContentEditor(KNTilePackageEditorContentEditor* editor);
    KNTilePackageEditorContentEditor* contentEditor(const QString& guid) const;
    QList<KNTilePackageEditorContentEditor*> contentEditorsOfModel(KNTemplateModel* model) const;
    QList<KNTilePackageEditorContentEditor*> contentEditorsInCategory(const QString& category, bool withControlsOnly,
                                                                      KNTemplateModel* model) const;
    // (key, label) pairs in key order, labels translated to the application language.
    QList<QPair<QString, QString>> categories(bool withEmpty) const;
    void setCategory(const QString& key, const QString& label);

    // Template models. The first registered is the default.
    bool addTemplateModel(KNTemplateModel* model);
    KNTemplateModel* templateModel(const QString& guid) const;
    QList<KNTemplateModel*> templateModels() const;
    KNTemplateModel* defaultTemplateModel() const;
    KNTemplateModel* currentModel() const;
    QString currentModelGuid() const;
    // The model the user picks; null with fewer than two models or when cancelled. An
    // empty title keeps the dialog's own.
    KNTemplateModel* chooseTemplateModel(const QString& title);

    // Layouts: false for a guid registered already.
    bool addLayout(KNReportLayout* layout);
    KNReportLayout* layout(const QString& guid) const;
    QList<KNReportLayout*> layouts() const;

    void registerTemplateBloc(const QString& guid, KNReportSectionBloc* bloc);
    KNReportSectionBloc* templateBloc(const QString& guid) const;
    KNReportDatabase* textDatabase(const QString& name, bool create);
    QList<KNReportDatabase*> textDatabases() const;
    void setDropCap(KNDropCap* dropCap, const QString& guid);
    KNDropCap* dropCap(const QString& guid) const;
    void setOutline(KNOutline* outline, const QString& guid);
    KNOutline* outline(const QString& guid) const;
    // Languages are kept in lower case.
    void setTranslation(const QString& language, KNTranslation* translation);
    KNTranslation* translation(const QString& language) const;

    // Takes the fragment over; a fragment of a registered guid only passes its picture on.
    void addImageFragment(KNImageFragment* fragment);
    KNImageFragment* imageFragment(const QString& guid) const;
    void removeImageFragment(KNImageFragment* fragment, bool destroy);
    QList<KNImageFragment*> imageFragmentsWithInternalGuid(const QString& internalGuid) const;
    QList<KNImageFragment*> createdFragments() const;
    KNImageFragment* miniBoardFragment() const;
    void setMiniBoardFragment(KNImageFragment* fragment);
    void addTextEditorFragment(KNImageFragment* fragment);
    QList<KNImageFragment*> textEditorFragments(int mask) const;
    KNImageFragment* textEditorFragment(const QString& guid) const;
    // A guid for a new fragment that the current package's text editor does not list.
    static QString uniqueGuid();

    // Editor icons, registered by name.
    KNEditorIcon* createEditorIcon();
    void setEditorIcon(KNEditorIcon* icon);
    KNEditorIcon* editorIcon(const QString& name) const;
    KNEditorIcon* findEditorIcon(const QString& name) const;
    bool removeEditorIcon(const QString& name);
    QList<KNEditorIcon*> editorIcons(bool editableOnly) const;
    QList<KNEditorIcon*> allEditorIcons() const;
    QList<KNEditorIcon*> editableItems(bool editable) const;

    void addAssetCreator(KNAssetCreator* creator);
    KNAssetCreator* assetCreator(const QString& guid) const;
    QList<KNAssetCreator*> assetCreators() const;
    // Runs the asset creators of the pending fragments again; true when none were pending.
    bool generatePendingAssets();
    // Internal guids of picture fragments to render again once the report is shown.
    QStringList pendingFragments() const;
    void setPendingFragments(const QStringList& internalGuids);

    // Page items: the generated blocs placed on pages; the controller owns them.
    bool addPageItem(KNReportPageItem* item);
    bool removePageItem(KNReportPageItem* item);
    KNReportPageItem* pageItem(const QString& name) const;
    QList<KNReportPageItem*> pageItems(KNReportInstance* instance) const;
    QList<KNReportPageItem*> pageItemsAt(KNReportInstance* instance, const QPoint& point) const;
    bool beginDragPageItem(KNReportPageItem* item);
    KNReportPageItem* draggedPageItem() const;
    void releasePageItem();
    void dropPageItem();

    KNReportSectionBloc* bloc(const QString& guid) const;
    QPoint blocPosition(KNReportSectionBloc* bloc) const;
    QString composeBlocText(KNReportSectionBloc* bloc, int value) const;
    int suggestedBlocWidth(KNReportSectionBloc* bloc) const;
    // Joins the tokens of a "content" list: "{...}" integer expressions, "%...:..." package
    // values, "%guid" content editor texts and literal text.
    QString composeText(const QStringList& tokens, bool bulletTables, const QVariant& context) const;
    // Lays the report out for the instance (null: the current one) and paints its pages;
    // watermark blocs only when asked. With notify, tells that the page changed and was refreshed.
    void buildReportPages(bool paintWatermarks, bool notify, KNReportInstance* instance = nullptr);
    // How many times the pages were built, so that a caller can tell a build was not repeated.
    int pageBuilds() const { return m_pageBuilds; }
    // The report's part of the value language: blocs, the item list cell being drawn, the
    // page size and the content editors. "" when nothing answers.
    QVariant reportVariable(const QString& token) const;
    QVariant reportObjectVariable(const QString& token) const;
    QVariant blocVariable(const QString& token) const;
    // Changes whenever something the project saves of the report does, the values still in
    // the editors of the current page included: they are stored into it first.
    QStringList modifiedSignature();
    void updateEffects();
    bool customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect);
    bool renderTileListBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc);

    // The report state of a project: instance groups, created fragments, editor icons,
    // generated blocs and the template order. Restoring takes the stores as instances and
    // linking follows their parent guids.
    void save(QSettings& project);
    void restoreInstances(const QList<KNValueStore*>& stores);
    // Writes every content editor's value into the current instance.
    void storeInstanceValues();
    // Reads editor values, editor icons and page items back; null means the current instance.
    void restoreInstanceValues(KNValueStore* values);
    void assignOrphanPageItems();
    bool linkParentInstances();
    void applyCurrentInstance();
    void linkInstances();

public slots:
    void message(KNMessageManager::_Message id, QVariant value);

private:
    void stepPage(bool backwards);
    void goToEndPage(bool last);
    bool goToInstance(KNReportInstance* instance, bool notify);
    // Stores the page being left and makes the instance current and shown.
    void switchTo(KNReportInstance* instance);
    void pageVisibilityChanged();
    void applyPageDisplayEditors();
    void send(KNMessageManager::_Message id, const QVariant& value = QVariant());
    // Steps of the page build.
    void applyItemListEditors(KNTilePackage* current);
    void applyBackgroundEditor(KNTilePackage* current);
    bool sectionShown(KNReportSection* section, KNReportInstance* instance, const KNValueResolver& resolver) const;
    void placeReportBloc(KNReportSectionBloc* bloc, bool entries, const KNValueResolver& resolver);
    void fillBloc(KNReportSectionBloc* bloc, KNReportInstance* instance, const KNValueResolver& resolver,
                  QList<KNReportSectionBloc*>& watermarks);
    void prepareTileListBloc();

    template<typename T>
    static void replaceEntry(QMap<QString, T*>& registry, const QString& key, T* entry);

    QStringList m_pendingFragments;
    QPoint dragStartPosition;
    KNTilePackage* owner;
    KNReportPageItem* m_draggedPageItem = nullptr;
    KNRenderedBoardBuilder* m_renderedBoard = nullptr;
    KNTilePackageReport* m_report = nullptr;
    KNReportSectionBloc* m_tileListBloc = nullptr;
    KNReportSectionBloc* boardPreviewBloc = nullptr;
    int m_pageBuilds = 0;
    // What the board-preview bloc shows: painting the tile list rebuilds the rendered board.
    QPixmap boardPreviewPicture;
    KNImageFragment* m_miniBoardFragment = nullptr;
    KNReportTemplate* m_reportTemplate = nullptr;
    KNReportGlobalSettings* m_globalSettings = nullptr;
    KNTilePackageEditorContentEditor* languageSelect = nullptr;
    KNTilePackageEditorContentEditor* layoutList = nullptr;
    KNTilePackageEditorContentEditor* backgroundPicture = nullptr;
    KNTilePackageEditorContentEditor* itemListSize = nullptr;
    // The item list's own count per line while an item-list-size editor overrides it; -1
    // while none does.
    int configuredPerRow = -1;
    KNTilePackageEditorContentEditor* itemListBorder = nullptr;
    KNTilePackageEditorContentEditor* tilesList = nullptr;
    KNTilePackageReportRenderDelegate* renderDelegate = nullptr;
    QList<KNImageFragment*> m_textEditorFragments;
    QList<KNTilePackageEditorContentEditor*> contentEditors;
    QMap<QString, KNTemplateModel*> models;
    QMap<QString, KNReportLayout*> m_layouts;
    QMap<QString, QString> m_categories;
    QMap<QString, KNEditorIcon*> icons;
    QMap<QString, KNTranslation*> translations;
    QMap<QString, KNReportPageItem*> m_pageItems;
    QMap<QString, KNReportSectionBloc*> templateBlocs;
    QMap<QString, KNReportDatabase*> databases;
    QMap<QString, KNDropCap*> dropCaps;
    QMap<QString, KNOutline*> outlines;
    QMap<QString, KNImageFragment*> imageFragments;
    QMap<QString, KNAssetCreator*> m_assetCreators;
    KNReportInstance* m_currentInstance = nullptr;
    KNReportInstance* m_defaultInstance = nullptr;
    QList<KNReportInstance*> m_instances;
};
