// The load entry points of KNTilePackage: a package folder becomes the package in memory,
// its own sources first, then the content generated while they were read.

#include "kntilepackage.h"

#include "kncontentwriter.h"
#include "knlogger.h"
#include "knpictureprefetch.h"
#include "knressourcemanager.h"
#include "kntemporaryfiles.h"
#include "kntilepackagechain.h"
#include "kntilepackageinformation.h"
#include "knreporttemplate.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagenode.h"
#include "kntilepackagesettings.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The packageKind() value for which loadFromDirectory makes a report editor before it reads the
// content.
const int kReportGeneratorKind = 2;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// The logger is shared and holds one current block, which loadContent replaces with its own. The
// load therefore calls this again after such a step instead of reusing an earlier pointer, or its
// messages would appear under the wrong heading.
KNLogger* directoryBlock()
{
    KNLogger* log = logger();
    log->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Load package from directory")});
    return log;
}

} // namespace

// Works in two passes over one converted file. The folder's sources are converted, then read as
// header and content; what contentWriter gathered meanwhile is closed, converted to the same file
// name and read by a second loadContent. Any failing step ends the load with false.
bool KNTilePackage::loadFromDirectory(const QString& directory, int flags, KNTilePackageInformation* information)
{
    // loadFromPack passes LOAD_KEEP_CONTENT because it has already done its own reset and filled
    // m_information with the pack's path; a second reset here would come after that work.
    if (!(flags & LOAD_KEEP_CONTENT))
        reset();
    addBuiltInBitmaps();
    if (information)
        setInformation(information);
    // Cleared at the start as well as at the end, since a load that fails in its second pass
    // returns before the line that clears it.
    loadingGeneratedContent = false;

    const QFileInfo folderInfo(directory);
    const QString folder = folderInfo.absoluteFilePath();
    KNLogger* log = directoryBlock();
    log->information(QStringLiteral("directory : \"") + folderInfo.absolutePath() + QStringLiteral("\""));
    // A depot path that is already set is kept unless the caller forces it. loadFromPack relies on
    // this, having set the unpack folder itself.
    if (m_information->depotPath().isEmpty() || (flags & LOAD_SET_DEPOT_PATH))
        m_information->setDepotPath(folder);
    log->information(QStringLiteral("Depot path : \"") + QFileInfo(m_information->depotPath()).absolutePath()
                     + QStringLiteral("\""));

    // A path that names a plain file fails here too, not just a missing one.
    if (!QFileInfo(folder).isDir())
        return log->error(QStringLiteral("The directory \"") + folder + QStringLiteral("\"doesn't exists!"), false);

    KNTemporaryFiles convertedFile;
    KNTemporaryFiles generatedFile;
    const QString description = folder + QStringLiteral("/description.ini");

    // The failure returns and the header-only return leave the writer allocated, so one from an
    // earlier load is freed here. It has to be open before the first loadContent, during which
    // content may be added to it.
    delete contentWriter;
    contentWriter = new KNContentWriter;
    if (!contentWriter->open(generatedFile.fileName()))
        return log->error(tr("Can't open additional data file!"), false);
    // The flag leaves out the back tiles only; the second pass still runs on whatever else the
    // writer received.
    if (!(flags & LOAD_SKIP_GENERATED))
        contentWriter->writeBackTiles();

    if (!QFileInfo::exists(description))
        return log->error(tr("Base ini file \"description.ini\" not found!"), false);
    m_rootNode->setName(QDir(folder).dirName());

    const QString converted = convertedFile.fileName();
    if (!convertDirectory(folder, converted))
        return false;
    // The pictures the sources name decode on other threads while the sources are read; a
    // header alone reads none.
    std::optional<KNPicturePrefetch> prefetch;
    // Held in an optional outside the if so that it lives through both content passes. Being
    // declared after convertedFile, it is destroyed before it. It can start only now, because it
    // takes the converted file as input.
    if (!(flags & LOAD_HEADER_ONLY))
        prefetch.emplace(m_information->depotPath(), converted);

    directoryBlock()->information(QStringLiteral("Loading header ini file."));
    if (!(flags & LOAD_SKIP_HEADER)) {
        // The unpack folder of a pack is temporary: the block goes on naming the pack, so
        // that the messages of the load name it.
        const bool pack = m_information->isPack();
        // The pack mark is saved before this call because the header is read into the same
        // m_information.
        if (!loadHeader(converted)) {
            directoryBlock()->error(tr("Error preloading the package."));
            reset();
            return false;
        }
        if (pack)
            m_information->setPack(true);
        else
            m_information->setPackagePath(directory);
    }

    if (flags & LOAD_HEADER_ONLY) {
        directoryBlock()->information(QStringLiteral("Package ready (header only)."));
        return true;
    }

    // With LOAD_SKIP_HEADER the kind comes from the information already in place. The editor must
    // be new before loadContent, whose report sections register their editors, pages and databases
    // in it.
    if (m_information->packageKind() == kReportGeneratorKind) {
        delete reportEditorObject;
        reportEditorObject = new KNTilePackageReportEditor(this);
    }

    directoryBlock()->information(QStringLiteral("Loading complete ini file."));
    // No reset is needed on failure here, as loadContent does it itself.
    if (!loadContent(converted))
        return false;

    log = directoryBlock();
    log->information(QStringLiteral("Auto-generated ini file."));
    // Generated content cut short would lose back tiles and chains without a word.
    if (!contentWriter->close())
        return false;
    log->information(QStringLiteral("Converting"));
    // Stays true through the conversion and the second loadContent, so that members called from
    // there can tell generated content from the package's own.
    loadingGeneratedContent = true;
    if (!convertFiles({contentWriter->fileName()}, converted))
        return false;

    logger()->information(QStringLiteral("Load"));
    // A failure at this point also drops what the first pass loaded, because loadContent resets
    // the whole package.
    if (!loadContent(converted))
        return false;

    loadingGeneratedContent = false;
    directoryBlock()->information(QStringLiteral("Package ready."));
    delete contentWriter;
    contentWriter = nullptr;
    return true;
}

// The installed package must not be null. Its information block supplies the path and the pack
// mark, and is also handed on as the information of this package.
bool KNTilePackage::loadInstalled(KNTilePackage* installed, int flags)
{
    KNTilePackageInformation* block = installed->information();
    if (block->isPack())
        return loadFromPack(block->packagePath(), flags, block);
    return loadFromDirectory(block->packagePath(), flags, block);
}

// Only the package group can make the header fail; the default project and the preset options are
// read without a result being checked.
bool KNTilePackage::loadHeader(const QString& convertedFile)
{
    KNTilePackageSettings settings(this, convertedFile);
    settings.setSourceLineIndex(sourceLines);
    if (!readPackageGroup(&settings))
        return false;
    readDefaultProject(&settings);
    readPresetOptions(&settings);
    return true;
}

bool KNTilePackage::readPackageGroup(KNTilePackageSettings* settings)
{
    settings->beginGroup(QStringLiteral("package"));
    // The result is kept rather than returned at once, so that the group is closed on failure too
    // and later reads do not start inside "package".
    const bool read = KNTilePackageInformation::read(settings, m_information);
    settings->endGroup();
    return read;
}

// Runs once for the sources and once for the generated content. Nothing is cleared here on
// success, so the counts logged by the second run are totals, not additions.
bool KNTilePackage::loadContent(const QString& convertedFile)
{
    KNLogger* log = logger();
    log->setBlock(QStringLiteral("[GENERAL]"), {convertedFile});
    log->information(QStringLiteral("Loading global INI file : \"") + convertedFile + QStringLiteral("\""));

    if (!loadGroups(convertedFile)) {
        // Set again because the readers put their own block on the logger while loadGroups runs.
        log->setBlock(QStringLiteral("[GENERAL]"), {convertedFile});
        log->error(tr("[ERROR] There is at least one error loading the file. Package not loaded."));
        reset();
        return false;
    }

    log->setBlock(QStringLiteral("[GENERAL]"), {convertedFile});
    log->information(QStringLiteral("Package loaded"));
    log->information(QStringLiteral("Tiles and Bitmaps"));
    log->log(QStringLiteral("\t\t* %1 bitmap(s)").arg(bitmapMap.size()));
    log->log(QStringLiteral("\t\t* %1 tile(s)").arg(tileMap.size()));
    log->log(QStringLiteral("\t\t* %1 node(s)").arg(nodes.size()));
    log->log(QStringLiteral("\t\t* %1 chain(s)").arg(chainList.size()));

    const KNTilePackageReportEditor* report = reportEditorObject;
    // The template is reached through report, so hasReportData() may be true only while
    // reportEditorObject is set. Below, a null report or template simply gives counts of 0.
    const KNReportTemplate* reportTemplate = hasReportData() ? report->reportTemplate() : nullptr;
    log->information(QStringLiteral("Report editor : ") + (report ? QStringLiteral("yes") : QStringLiteral("no")));
    log->log(QStringLiteral("\t\t* %1 Layouts").arg(report ? report->layouts().size() : 0));
    log->log(QStringLiteral("\t\t* %1 Editors").arg(report ? report->contentEditorsOfModel(nullptr).size() : 0));
    log->log(QStringLiteral("\t\t* %1 Models").arg(report ? report->templateModels().size() : 0));
    log->log(QStringLiteral("\t\t* %1 Databases").arg(report ? report->textDatabases().size() : 0));
    log->log(QStringLiteral("\t\t* %1 Asset creator").arg(reportTemplate ? report->assetCreators().size() : 0));
    log->information(QStringLiteral("Template editor : ") + (reportTemplate ? QStringLiteral("yes") : QStringLiteral("no")));
    log->log(QStringLiteral("\t\t* %1 Template entries").arg(reportTemplate ? reportTemplate->entries().size() : 0));
    log->log(QStringLiteral("\t\t* %1 Template rules").arg(reportTemplate ? reportTemplate->rules().size() : 0));
    log->log(QStringLiteral("\t\t* %1 Template sections").arg(reportTemplate ? reportTemplate->sections().size() : 0));
    return true;
}

KNTilePackageChain* KNTilePackage::findChain(KNTilePackageTile* tile, KNTilePackageTile* chained) const
{
    // Null is refused before the search, as a null chained tile would match any chain whose
    // otherTile() returned null. The search is linear and the first match wins.
    if (!tile || !chained)
        return nullptr;
    for (KNTilePackageChain* chain : chainList) {
        if (chain->otherTile(tile) == chained)
            return chain;
    }
    return nullptr;
}
