// The reader of a package's "package" group into its information block.

#include "kntilepackageinformation.h"

#include "knlogger.h"
#include "knplatform.h"
#include "knreaderblock.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagesettings.h"
#include "knutils.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace {

// Fills an information block from the keys of one settings group and then checks it as a whole.
// Keys may come in mixed case, so they are compared in lower case, while the original spelling is
// kept for quoting the source line. The guid and parent guids are checked only after the walk, and
// a failure there returns false with the block still holding what was read. Last come the
// fallbacks for a missing game name and thumbnail.
const int kMiscPackageType = 1;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// "true" or "false" in any case; anything else is reported and leaves the flag as it was.
bool readFlag(KNTilePackageSettings* group, const QString& key, bool current)
{
    // The current value is passed in because a misspelt flag must not change it: "yes" gives a
    // warning and returns the value the block already had.
    const QString text = group->value(key).toString().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    logger()->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
    return current;
}

// Turns the lower-case type text into its number. 0 is not a type but the sign for unknown text,
// which read() reports and stores as 1.
int packageTypeOf(const QString& text)
{
    if (text == QLatin1String("core_card_generator"))
        return 4;
    if (text == QLatin1String("core_report_generator"))
        return 3;
    if (text == QLatin1String("report_generator"))
        return 2;
    return 0;
}

// The picture of the thumbnail file in the depot folder; an empty picture when it cannot be read.
QPixmap* thumbnailPicture(const QString& depotPath, const QString& fileName)
{
    // Without a depot folder there is nothing to join to, so the path stays empty and the load is
    // not tried.
    const QString path = depotPath.isEmpty() ? QString() : KNPlatform::safeJoin(depotPath, fileName);
    KNTilePackageBitmap bitmap;
    if (path.isEmpty() || !bitmap.load(path, false))
        return new QPixmap;
    // The bitmap is local and ends with this function, so the caller gets a picture of its own.
    return new QPixmap(*bitmap.pixmap());
}

// The name of the folder that holds the package folder or packed file.
QString containingFolderName(const QString& packagePath)
{
    if (packagePath.isEmpty())
        return QString();
    // For "/games/foo/pack" the absolute path is "/games/foo", and its last part "foo" is the
    // result. The path should not end in a slash, as that would give "pack" instead.
    return QDir(QFileInfo(packagePath).absolutePath()).dirName();
}

} // namespace

// Resets the block first, so values of an earlier read do not mix with the new ones. Keys it does
// not know are passed over without a message.
bool KNTilePackageInformation::read(KNTilePackageSettings* group, KNTilePackageInformation* block)
{
    block->reset();
    logger()->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Load Information Block")});

    // The keys are remembered as spelt in the group, so that a failed guid check can quote the
    // line it came from.
    QString guidKey;
    QString parentKey;
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        const QVariant value = group->value(key);
        if (name == QLatin1String("guid")) {
            guidKey = key;
            block->setGuid(value.toString());
        } else if (name == QLatin1String("parent_guid")) {
            parentKey = key;
            for (const QString& parent : value.toStringList())
                block->addParentGuid(parent);
        } else if (name.endsWith(QLatin1String("@www_link"))) {
            const QStringList items = value.toStringList();
            auto* link = new KNTilePackageLink;
            // A missing item yields an empty string, so a link with a label alone is still added,
            // with an empty URL.
            link->setLabel(items.value(0));
            link->setUrl(items.value(1));
            block->addLink(link);
        } else if (name == QLatin1String("maximum_instance")) {
            block->setMaximumInstance(value.toString().toInt());
        } else if (name == QLatin1String("addon_priority")) {
            block->setAddonPriority(value.toString().toInt());
        } else if (name == QLatin1String("software_version")) {
            block->setSoftwareVersion(value.toString().toInt());
        } else if (name == QLatin1String("ismasterslave")) {
            block->setMasterSlave(readFlag(group, key, block->isMasterSlave()));
        } else if (name == QLatin1String("debug_package")) {
            block->setDebugPackage(readFlag(group, key, block->isDebugPackage()));
        } else if (name == QLatin1String("description") || name.startsWith(QLatin1String("description_"))) {
            const QStringList items = value.toStringList();
            // A description is a pair of language and text. Any other number of items is reported
            // and skipped without failing the read.
            if (items.size() != 2) {
                logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            const QString language = items.at(0).toLower();
            // Only the plain "description" key chooses the block's description language; the
            // "description_" keys just add texts in further languages.
            if (name == QLatin1String("description"))
                block->setDescriptionLanguage(language);
            block->setDescription(language, items.at(1));
        } else if (name == QLatin1String("package_type")) {
            const int type = packageTypeOf(value.toString().toLower());
            if (type == 0)
                logger()->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            block->setPackageType(type == 0 ? kMiscPackageType : type);
        } else if (name == QLatin1String("server_package_name")) {
            block->setServerPackageName(value.toString());
        } else if (name == QLatin1String("game_name")) {
            block->setGameName(value.toString());
        } else if (name == QLatin1String("author")) {
            block->setAuthor(value.toString());
        } else if (name == QLatin1String("version")) {
            block->setVersion(value.toString());
        } else if (name == QLatin1String("path")) {
            block->setPath(value.toString());
        } else if (name == QLatin1String("thumbnail")) {
            block->setThumbnail(value.toString());
            // thumbnailPicture() returns a picture object even when the file cannot be read, so a
            // bad thumbnail does not fail the read.
            block->setThumbnailPixmap(thumbnailPicture(block->depotPath(), value.toString()));
        }
    }

    // The block must name itself, so an absent guid key and an empty value end the same way.
    if (block->guid().isEmpty())
        return logger()->error(KNTilePackage::tr("GUID is empty!"), false);
    // One bad parent is enough to refuse the block. The quoted line is that of the whole parent
    // list, as the parents share one key.
    for (const QString& parent : block->parentGuids()) {
        if (!KNUtils::isValidName(parent)) {
            logger()->error(KNTilePackage::tr("Invalid parent GUID \"") + parent
                            + KNTilePackage::tr("\" - can contains ONLY letter or numbers."));
            quoteSourceLine(group, parentKey);
            return false;
        }
    }
    if (!KNUtils::isValidName(block->guid())) {
        logger()->error(KNTilePackage::tr("Invalid GUID \"") + block->guid()
                        + KNTilePackage::tr("\" - can contains ONLY letter or numbers."));
        quoteSourceLine(group, guidKey);
        return false;
    }

    // A first header read comes before the loader records the package path; the depot
    // path names the same folder then.
    if (block->gameName().isEmpty())
        block->setGameName(containingFolderName(block->packagePath().isEmpty() ? block->depotPath()
                                                                                : block->packagePath()));
    if (!block->thumbnailPixmap())
        block->setThumbnailPixmap(new QPixmap(QStringLiteral(":/Korvane/Question")));
    return true;
}
