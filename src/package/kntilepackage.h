#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QVariant>

class KNComplexBorder;
class KNContentWriter;
class KNCurrentTileTarget;
class KNAssetCreator;
class KNDropCap;
class KNEffect;
class KNOutline;
class KNReportInstance;
class KNReportLayout;
class KNReportSection;
class KNReportSectionBloc;
class KNTemplateConfiguration;
class KNTemplateEntry;
class KNTemplateModel;
class KNTemplateRule;
class KNScript;
class KNTilePackageBitmap;
class KNTilePackageChain;
class KNTilePackageComposition;
class KNTilePackageCompositionLayer;
class KNTilePackageConfig;
class KNTilePackageDataset;
class KNTilePackageDefaultProject;
class KNTilePackageDrawing;
class KNTilePackageInformation;
class KNTilePackageLayerName;
class KNTilePackageLoop;
class KNTilePackageNode;
class KNTilePackageOption;
class KNTilePackageReportEditor;
class KNTilePackageSettings;
class KNTilePackageRessourceProvider;
class KNTilePackageTile;
class KNValueStore;
class KNXOverPackage;
class QPixmap;
struct KNSourceLineIndex;

// The in-memory package: a game and its add-ons merged into one object, with its tiles,
// pictures, compositions, tree, layers and options. Records are owned as the package's
// readers fill them; a reset or the destructor releases what the package owns.
class KNTilePackage : public QObject
{
    Q_OBJECT

public:
    KNTilePackage();
    ~KNTilePackage() override;

    // Empties the package. The project defaults and the current tile target stay.
    void reset();

    KNTilePackageConfig* config() const;
    KNTilePackageInformation* information() const;
    KNTilePackageNode* rootNode() const;
    KNTilePackageDefaultProject* projectDefaults() const;
    KNCurrentTileTarget* currentTileTarget() const;
    KNValueStore* variables() const;
    KNTilePackageRessourceProvider* ressourceProvider() const;
    KNTilePackageReportEditor* reportEditor() const;
    QMap<QString, int>* packagesCountMap() const;
    KNTilePackageLoop* currentLoopObject() const;

    // 1 square, 2 hexagonal.
    int gridType() const;
    // The cell size in board pixels at zoom 1.
    QSize gridElementSize() const;

    QList<KNTilePackageChain*> chains() const;
    QList<KNTilePackageTile*> tiles() const;
    QList<KNTilePackageBitmap*> bitmaps() const;
    QList<KNTilePackageComposition*> compositions() const;
    QList<KNEffect*> effects() const;
    QList<KNXOverPackage*> crossOvers() const;
    QList<QPair<QString, QColor>> paletteColors() const;

    KNTilePackageTile* tile(const QString& guid) const;
    KNTilePackageDrawing* drawing(const QString& guid) const;
    KNComplexBorder* complexBorder(const QString& guid) const;
    KNTilePackageOption* option(const QString& guid) const;
    KNTilePackageLayerName* layerName(int level) const;

    void setDefine(const QString& name, const QVariant& value);
    void setVariables(const KNValueStore& values);
    // A source merged ahead of the package's own files (the project's pre-script).
    void setPreScriptPath(const QString& path);
    // Deletes the current block when this package owns it; a block owned elsewhere is kept.
    void setInformation(KNTilePackageInformation* block);

    // A guid may hold at most 64 letters, digits, '_', '-' and '.'; "{VLM}" guids pass only
    // while the generated content is read. A refused guid is logged.
    bool checkGuid(const QString& guid) const;
    // The selected-tile pictures that report and composition variables draw.
    void addBuiltInBitmaps();
    // On a hexagonal grid only the width counts: it is the side of the hexagon.
    void setGridElementSize(const QSize& size);
    static QString gridTypeName(int type);

    // A record replaced under the same guid stays alive until the next reset, since tiles
    // may still point to it.
    void setBitmap(const QString& guid, KNTilePackageBitmap* bitmap);
    // Takes the picture over; creates the record when the guid has none.
    KNTilePackageBitmap* setInternalBitmap(const QString& guid, QPixmap* picture);
    // The silhouette of the picture, stored under a new "{VLM}" guid.
    KNTilePackageBitmap* addGeneratedBitmap(const QPixmap& picture);
    // The bitmap record of a picture file of the package: an earlier record of the same
    // file name is reused. The file lies in the depot folder of source (this package's
    // when null) or is a ":/" resource; a name that leaves that folder is refused.
    KNTilePackageBitmap* loadBitmapFile(const QString& fileName, KNTilePackageInformation* source);

    QList<KNTilePackageTile*> chainedTiles(KNTilePackageTile* tile) const;

    // False when the block is listed already.
    bool addAddOnInformation(KNTilePackageInformation* block);
    // With skipReportGenerators, the report-generator blocks are left out.
    QList<KNTilePackageInformation*> addOns(bool skipReportGenerators) const;
    QStringList addOnGuids() const;
    bool isReportGeneratorOnly() const;
    bool hasReportData() const;
    void exportInformation(KNScript* script) const;
    bool addXOver(const KNXOverPackage& record);
    // The script owns the copies it receives.
    void exportXOvers(KNScript* script) const;
    // The packages of the project for reports: "Base, Alpha & Zeta (x 2)".
    QString addOnText() const;
    QString addOnDisplayName(const KNTilePackageInformation* block) const;

    // A picture reference: "{INTERNAL}" + path, "*" + composition [":" + bitmap name],
    // "@" + file name, or a bitmap guid. Null when it names nothing.
    KNTilePackageBitmap* resolveBitmap(const QString& reference, bool render, KNTilePackageInformation* source);
    // One leading "*" is ignored.
    KNTilePackageComposition* composition(const QString& name) const;
    // The key's value on the page or on the default page; empty (and logged) when absent.
    QStringList datasetValue(const QString& datasetGuid, const QString& key, int page) const;
    // "name", "&name" or "name[index]"; invalid when it names nothing.
    QVariant defineValue(const QString& reference) const;

    // Value language: the loop in force and the package's "#" constants and "%" variables.
    // The reader that owns the loop sets it and clears it before deleting the loop.
    void setCurrentLoop(KNTilePackageLoop* loop);
    // "" (and a logged warning) when the token names no constant; the letter case is ignored.
    QString hashVariable(const QString& token, const QVariant& context) const;
    // "" when the name (lower case, with its "#") is no constant.
    QString constantVariable(const QString& name, const QVariant& context) const;
    // A text or a list; "0" when no family of variables knows the token.
    QVariant percentVariable(const QString& token);
    // "image_width:" or "image_height:" followed by a picture reference; "" for anything else.
    QVariant tileVariable(const QString& token);
    // A composition's layer, "name[number]"; null when there is none. Never creates the layer.
    KNTilePackageCompositionLayer* layerByReference(const QString& reference) const;

    // Source conversion: a package folder (its content files, description.ini and
    // newProject.ini), or a list of files, merged into one numbered ini source, with the
    // extra source file first when one is set. Fills the source-line index. Defined with the
    // package loading code.
    bool convertSources(const QString& folder, const QString& outputFile, const QStringList& files);
    bool convertDirectory(const QString& folder, const QString& outputFile);
    bool convertFiles(const QStringList& files, const QString& outputFile);

    // Content section readers: datasets, drawings, nodes, layouts, package options, options,
    // bitmaps and chains. Each expects the settings on its group, except readDatasets and
    // readPresetOptions, which walk the root's groups themselves. (The settings and preset
    // option classes are declared by their first use here.)
    bool readDatasets(class KNTilePackageSettings* settings);
    bool readDrawing(KNTilePackageSettings* settings);
    bool readDrawingKeys(KNTilePackageSettings* settings, KNTilePackageDrawing* drawing);
    bool readNode(KNTilePackageSettings* settings);
    bool readNodeKeys(KNTilePackageSettings* settings, KNTilePackageNode* node);
    bool readLayout(KNTilePackageSettings* settings);
    bool readPresetOptions(KNTilePackageSettings* settings);
    bool readPresetOption(KNTilePackageSettings* settings, class KNTilePackagePresetOption* option);
    // Null after an error.
    KNTilePackageOption* readOption(KNTilePackageSettings* settings);
    // The converted file is not used.
    bool readBitmap(KNTilePackageSettings* settings, const QString& convertedFile);
    bool readBitmapKeys(KNTilePackageSettings* settings, KNTilePackageBitmap* bitmap);
    // Creates the chains of the group or updates those that link the same tiles.
    bool readChain(KNTilePackageSettings* settings);

private:
    // The fields of the "tile[" variables once the tile is known.
    QVariant tileField(KNTilePackageTile* tile, const QString& field);

    // Tile section reader.
    // The working state of one "@tile" group.
    class TileGroupReader;

public:
    // False when an "if_guid" key names a tile that the package does not have.
    bool tileConditionsMet(KNTilePackageSettings* group);
    // Builds or edits the tile of one "@tile" group and registers it. A global group changes
    // the template tile and returns it; null when the group fails.
    KNTilePackageTile* readTile(KNTilePackageSettings* group, KNTilePackageTile* templateTile);

    // Package loading: load entry points, header and global section readers, section dispatcher.
    enum LoadFlag {
        LOAD_HEADER_ONLY = 1,
        LOAD_KEEP_CONTENT = 2,
        LOAD_SKIP_HEADER = 4,
        LOAD_SET_DEPOT_PATH = 8,
        LOAD_SKIP_GENERATED = 0x10
    };
    // The package folder's sources, then the generated content as a second stage. A given
    // information block becomes the package's block.
    bool loadFromDirectory(const QString& directory, int flags, KNTilePackageInformation* information);
    // Loads what a header-only package describes; the loaded package shares its block.
    bool loadInstalled(KNTilePackage* installed, int flags);
    bool loadHeader(const QString& convertedFile);
    bool readPackageGroup(KNTilePackageSettings* settings);
    // A failed stage leaves the package reset.
    bool loadContent(const QString& convertedFile);
    KNTilePackageChain* findChain(KNTilePackageTile* tile, KNTilePackageTile* chained) const;
    bool loadGroups(const QString& convertedFile);
    bool readLoop(KNTilePackageSettings* settings, const QString& convertedFile);
    // A tile without a footprint made by a loop: its group is warned about once, with the
    // number of such tiles, by warnFootprintlessTiles() when the loop is done with it.
    void noteFootprintlessTile(const QString& group, const QString& guid, const QString& where);
    void warnFootprintlessTiles();
    bool readTileGroup(KNTilePackageSettings* settings, const QString& convertedFile, KNTilePackageTile* templateTile);
    bool finalizeCompositions();
    bool readConfig(KNTilePackageSettings* settings);
    bool readPalette(KNTilePackageSettings* settings);
    bool readLayersName(KNTilePackageSettings* settings);
    bool readDefines(KNTilePackageSettings* settings);
    void readDefaultProject(KNTilePackageSettings* settings);
    bool readPackagesCount(KNTilePackageSettings* settings);
    // True at once without a report editor.
    bool loadEditorSection(KNTilePackageSettings* settings);
    // The editor section's display settings: the text editor's pictures and bullets, the
    // item list and the board miniature of the report.
    bool readTextEditorConfiguration(KNTilePackageSettings* group);
    bool readItemListConfiguration(KNTilePackageSettings* group);
    bool readMiniBoard(KNTilePackageSettings* group);

    // Report definition readers. Each reads the group open in the settings; a register
    // member makes the record, reads it and deletes it when the reading fails.
    bool applyReportModel(KNTilePackageSettings* group, KNReportInstance* instance);
    bool addMiniBoardEditor();
    bool registerTemplateModel(KNTilePackageSettings* group);
    bool readTemplateModel(KNTilePackageSettings* group, KNTemplateModel* model);
    bool readReportGlobal(KNTilePackageSettings* group);
    bool registerTemplateConfiguration(KNTilePackageSettings* group);
    bool readTemplateConfiguration(KNTilePackageSettings* group, KNTemplateConfiguration* configuration);
    bool registerTemplateEntry(KNTilePackageSettings* group);
    bool readTemplateEntry(KNTilePackageSettings* group, KNTemplateEntry* entry);
    bool registerTemplateRule(KNTilePackageSettings* group);
    bool readTemplateRule(KNTilePackageSettings* group, KNTemplateRule* rule);
    bool registerReportSection(KNTilePackageSettings* group);
    bool readReportSection(KNTilePackageSettings* group, KNReportSection* section);
    bool registerReportBloc(KNTilePackageSettings* group);
    bool readReportBloc(KNTilePackageSettings* group, KNReportSectionBloc* bloc);
    bool registerReportLayout(KNTilePackageSettings* group);
    bool readReportLayout(KNTilePackageSettings* group, KNReportLayout* layout);
    bool readTranslation(KNTilePackageSettings* group);
    bool readReportCategories(KNTilePackageSettings* group);
    bool registerOutline(KNTilePackageSettings* group);
    bool readOutline(KNTilePackageSettings* group, KNOutline* outline);
    bool registerDropCap(KNTilePackageSettings* group);
    bool readDropCap(KNTilePackageSettings* group, KNDropCap* dropCap);
    // Only type 1 (Text Mishmash) is read.
    bool registerTextMishmash(KNTilePackageSettings* group, int type);
    bool readTextMishmash(KNTilePackageSettings* group, KNEffect* effect);
    bool registerAssetCreator(KNTilePackageSettings* group);
    bool readAssetCreator(KNTilePackageSettings* group, KNAssetCreator* creator);

    // Composition section reader.
    // Reads one "@composition" group: the composition and the bitmap of its picture are
    // registered under its guid. False when the group fails; nothing is registered then.
    bool readComposition(KNTilePackageSettings* group);
    bool readCompositionGroup(KNTilePackageSettings* group, KNTilePackageComposition* composition);

    // Resources and complex border readers.
    // Preloads the package folder's pictures and fonts, loads named pictures as package
    // bitmaps and registers named fonts with the application; files come only from the
    // package folder. False when a preloaded picture can't be loaded or a picture is too large.
    bool readRessources(KNTilePackageSettings* group);
    // Reads one "@complex_border" group into a record stored under its guid; nothing is
    // stored when the group fails.
    bool readComplexBorder(KNTilePackageSettings* group);

    // Report editor, page and database readers: each takes the settings on its group and
    // logs its failures. A failed editor or page is deleted; a failed database table too.
    bool registerContentEditor(KNTilePackageSettings* group);
    bool readContentEditor(KNTilePackageSettings* group, class KNTilePackageEditorContentEditor* editor);
    bool registerReportPage(KNTilePackageSettings* group);
    bool readReportPage(class KNReportPage* page, KNTilePackageSettings* group);
    bool registerReportDatabase(KNTilePackageSettings* group);
    bool readReportDatabase(KNTilePackageSettings* group, class KNValueStore* table);

    // Package finalisation and cross-over linking.
    // Turns the merged packages of a project into a usable whole: raised tile counts,
    // cross-overs, tree, chains and prepared tile pictures. Runs once per loaded package; a
    // failure of the tree, the chains or the pictures leaves the package reset.
    bool finalize();
    bool linkTilesWithTree();
    // Gives each tile with an unchained remainder a chain to the back tile of its level.
    bool checkChains();
    bool precacheTiles();
    // Loads the cross-over's game and add-ons into a scratch package kept beside the
    // record; false when one of them could not be loaded.
    bool createCrossOverPackage(KNXOverPackage* crossOver);
    // Enters the scratch package's tiles, chains and nodes under the cross-over's prefix.
    bool linkCrossOverPackage(KNXOverPackage* crossOver);
    // "{XOVER:" + prefix id + "}_".
    static QString crossOverPrefix(const KNXOverPackage* crossOver);

    // Packed package loading.
    // Unpacks a packed package into a temporary folder and loads that folder. A given
    // information block becomes the package's block.
    bool loadFromPack(const QString& packFile, int flags, KNTilePackageInformation* information);


protected:
    // The package's readers fill these.
    int m_gridType = 1;
    bool loadingGeneratedContent = false;
    int maximumTileCount = 0;
    int groupIndex = 0;
    QString extraSourceFile;
    QString currentGuidList;
    QStringList defaultOptionList;
    QSize cellSize = QSize(50, 50);
    KNTilePackageLoop* currentLoop = nullptr;
    struct FootprintlessTiles
    {
        QString group;
        QString first;
        QString last;
        QString where;
        int count = 0;
    };
    FootprintlessTiles footprintless;
    QMap<QString, int>* packagesCount;
    KNSourceLineIndex* sourceLines;
    KNTilePackageConfig* m_config = nullptr;
    KNTilePackageDefaultProject* m_projectDefaults;
    KNTilePackageInformation* m_information = nullptr;
    KNTilePackageNode* m_rootNode = nullptr;
    KNCurrentTileTarget* m_currentTileTarget;
    KNValueStore* m_variables;
    KNTilePackageRessourceProvider* m_ressourceProvider = nullptr;
    KNContentWriter* contentWriter = nullptr;
    QList<KNTilePackageInformation*> addOnBlocks;
    QList<KNTilePackageChain*> chainList;
    QMap<KNXOverPackage*, KNTilePackage*> crossOverMap;
    QVariantMap defines;
    QMap<QString, KNTilePackageOption*> options;
    QMap<QString, KNTilePackageTile*> tileMap;
    QMap<int, KNTilePackageLayerName*> layers;
    QMap<QString, QColor> palette;
    QMap<QString, KNTilePackageNode*> nodes;
    QMap<QString, KNTilePackageBitmap*> bitmapMap;
    QMap<int, bool> perPixelLevels;
    QMap<QString, KNTilePackageDrawing*> drawings;
    QMap<QString, KNTilePackageDataset*> datasets;
    QMap<QString, KNComplexBorder*> complexBorders;
    QMap<QString, KNEffect*> effectMap;
    QMap<QString, KNTilePackageComposition*> compositionMap;
    KNTilePackageReportEditor* reportEditorObject = nullptr;

private:
    // Bitmap records replaced under their guid, released by the next reset.
    QList<KNTilePackageBitmap*> replacedBitmaps;
};
