// Section readers of KNTilePackage for options, bitmaps and chains.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackageinformation.h"
#include "kntilepackageoption.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"

#include <QPixmap>
#include <QRegularExpression>

#include <limits>

namespace {

// Reads options, bitmaps and chains, each from the settings group of one section, and enters the
// results in the package's maps and lists. Option and bitmap objects are built while the keys are
// read and deleted if the section is refused. Chains refer to tiles by guid, so the tiles they
// name must already be in the tile map when readChain() runs. Chain values are scaled by the
// package's copy count and may change a chain that an earlier section made.
const int kPlainChain = 1;
const int kComponentChain = 2;
const int kLowestChainValue = 1;
const int kHighestChainValue = 100;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// The path of a picture named by package data, inside the depot folder; "" when refused.
QString depotFile(const KNTilePackageInformation* information, const QString& name)
{
    // Missing information and an empty depot path end alike, with an empty path that
    // readBitmapKeys() treats as a load failure.
    const QString folder = information ? information->depotPath() : QString();
    if (folder.isEmpty())
        return QString();
    return KNPlatform::safeJoin(folder, name);
}

// Chain values come from package data and are multiplied and summed: a result past int is
// kept at its limit, with a warning naming the entry.
int clampChainValue(qint64 value, const QString& text, KNTilePackageSettings* settings)
{
    // The value arrives as 64 bits so that an excess can still be seen: 3000000000 is kept at
    // 2147483647, and a result below the lowest int is kept at that int.
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    if (value >= low && value <= high)
        return static_cast<int>(value);
    logger()->report(KNLogger::RC_VALUE_OUT_OF_RANGE,
                     QStringLiteral("Chain : Values (%1 gives %2, kept at %3)")
                         .arg(text)
                         .arg(value)
                         .arg(value < low ? low : high),
                     settings);
    return static_cast<int>(value < low ? low : high);
}

} // namespace

// Builds an option from all keys of the group and returns it, or null when the guid is missing,
// empty or taken. The returned option is also held in the package's map, so the caller must not
// delete it.
KNTilePackageOption* KNTilePackage::readOption(KNTilePackageSettings* settings)
{
    logger()->setBlock(QStringLiteral("[OPTION]"), settings->listValue(QStringLiteral("file_location")));
    auto* option = new KNTilePackageOption;
    QString guid;
    bool guidFound = false;
    bool guidUsed = false;
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            guidFound = true;
            guid = settings->stringValue(key);
            if (guid.isEmpty())
                break;
            // The test comes before the insert, so a taken guid leaves the option already in the
            // map untouched and only the new object is deleted.
            if (options.contains(guid)) {
                guidUsed = true;
                break;
            }
            option->setGuid(guid);
            options.insert(guid, option);
        }
        const QStringList items = settings->listValue(key);
        // A single item is stored as a plain string, anything else as a list, including an empty
        // one. The guid key passes through here as well and becomes a value of the option.
        if (items.size() == 1)
            option->setValue(name, items.first());
        else
            option->setValue(name, items);
    }

    if (!guidFound || guid.isEmpty()) {
        logger()->error(tr("GUID is empty!"));
        delete option;
        return nullptr;
    }
    if (guidUsed) {
        logger()->error(tr("GUID \"") + guid + tr("\" is already used and must be unique!"));
        delete option;
        return nullptr;
    }
    return option;
}

// Registers one bitmap and then applies its mask. The mask waits until all keys are read, so
// picture and mask may stand in either order in the section.
bool KNTilePackage::readBitmap(KNTilePackageSettings* settings, const QString& convertedFile)
{
    Q_UNUSED(convertedFile)
    logger()->setBlock(QStringLiteral("[BITMAP]"), settings->listValue(QStringLiteral("file_location")));
    auto* bitmap = new KNTilePackageBitmap;
    if (!readBitmapKeys(settings, bitmap)) {
        // A false result means the bitmap was not yet registered, so it is still owned here and
        // has to be deleted.
        delete bitmap;
        return false;
    }
    // By now the package holds the bitmap, so it is not deleted even when applying the mask fails.
    return bitmap->applyMask();
}

// Fills the bitmap from the keys and registers it as the very last step. readBitmap() relies on
// that order: no return of false may follow the registration.
bool KNTilePackage::readBitmapKeys(KNTilePackageSettings* settings, KNTilePackageBitmap* bitmap)
{
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            const QString guid = settings->stringValue(key);
            if (!checkGuid(guid))
                return false;
            bitmap->setGuid(guid);
        } else if (name == QLatin1String("filename")) {
            const QString path = depotFile(m_information, settings->stringValue(key));
            if (path.isEmpty() || !bitmap->load(path, false))
                return logger()->report(KNLogger::RC_CANNOT_LOAD_RESSOURCE, key, settings);
        } else if (name == QLatin1String("mask")) {
            const QStringList items = settings->listValue(key);
            const QString path = depotFile(m_information, items.value(0));
            if (path.isEmpty() || !bitmap->load(path, true))
                return logger()->report(KNLogger::RC_CANNOT_LOAD_RESSOURCE, key, settings);
            // The items are file, red, green and blue. Missing colour items convert to 0, so a
            // mask given by its file name alone uses black.
            bitmap->setMaskColour(QColor(items.value(1).toInt(), items.value(2).toInt(), items.value(3).toInt()));
        } else if (name != QLatin1String("file_location")) {
            logger()->report(KNLogger::RC_UNKNOWN_KEY, key, settings);
        }
    }

    // Both faults are gathered before returning, so a section lacking guid and picture gets both
    // messages at once.
    const bool guidEmpty = bitmap->guid().isEmpty();
    const bool pictureMissing = !bitmap->pixmap();
    if (guidEmpty)
        logger()->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), settings);
    if (pictureMissing)
        logger()->report(KNLogger::RC_RESSOURCE_NULL, QStringLiteral("Bitmap"), settings);
    if (guidEmpty || pictureMissing)
        return false;
    setBitmap(bitmap->guid(), bitmap);
    return true;
}

// Connects one defining tile with each listed tile, creating a chain or changing the value of the
// one they share. All checks that refuse the whole section come before the first change to a tile
// or chain; after that, a bad value skips only its own pair.
bool KNTilePackage::readChain(KNTilePackageSettings* settings)
{
    logger()->setBlock(QStringLiteral("[CHAIN]"), settings->listValue(QStringLiteral("file_location")));
    QString tileGuid;
    QStringList chainedGuids;
    QStringList values;
    int type = kPlainChain;

    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("tile_guid")) {
            tileGuid = settings->stringValue(key);
            if (!checkGuid(tileGuid))
                return false;
        } else if (name == QLatin1String("chained_tiles_guid")) {
            const QStringList items = settings->listValue(key);
            for (const QString& item : items) {
                if (!checkGuid(item))
                    return false;
                if (!chainedGuids.contains(item))
                    chainedGuids << item;
            }
        } else if (name == QLatin1String("values")) {
            // Values are appended, so several such keys build one list in the order they are read.
            values << settings->listValue(key);
        } else if (name == QLatin1String("chain_type")) {
            const QString chainType = settings->stringValue(key).toLower();
            if (chainType == QLatin1String("component"))
                type = kComponentChain;
            else if (chainType != QLatin1String("heads_tails") && chainType != QLatin1String("option_chain"))
                logger()->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, settings);
        } else if (name != QLatin1String("file_location")) {
            logger()->report(KNLogger::RC_UNKNOWN_PARAMETER, key, settings);
        }
    }

    QList<KNTilePackageTile*> chainedTiles;
    int previousLevel = 0;
    for (const QString& guid : std::as_const(chainedGuids)) {
        KNTilePackageTile* chained = tileMap.value(guid, nullptr);
        if (!chained)
            return logger()->report(KNLogger::RC_GUID_NOT_FOUND, QStringLiteral("Chain : guid"), settings);
        // The chained tiles are compared with each other here; the defining tile may have a
        // different level.
        if (previousLevel != 0 && chained->level() != previousLevel)
            return logger()->report(KNLogger::RC_INVALID_ARGUMENT, QStringLiteral("Chain : level"), settings);
        previousLevel = chained->level();
        chainedTiles << chained;
    }

    if (tileGuid.isEmpty())
        return logger()->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("Chain : guid list"), settings);
    KNTilePackageTile* defining = tileMap.value(tileGuid, nullptr);
    if (!defining)
        return logger()->report(KNLogger::RC_GUID_NOT_FOUND, QStringLiteral("Chain : guid list"), settings);

    // Values belong to chained tiles by position, so there must be at least as many; surplus ones
    // are not used.
    if (type == kPlainChain && values.size() < chainedTiles.size())
        return logger()->report(KNLogger::RC_OUT_OF_RANGE, QStringLiteral("Chain : list size"), settings);
    // A component chain ignores the values from the file and gives each chained tile the defining
    // tile's count. These numbers carry no sign, so they replace a chain's value, and they pass
    // the same range check as the others.
    if (type == kComponentChain) {
        defining->setKind(KNTilePackageTile::TILE_COMPONENT);
        values = QStringList();
        for (int i = 0; i < chainedTiles.size(); ++i)
            values << QString::number(defining->count());
    }

    static const QRegularExpression signsAndBlanks(QStringLiteral("[-+/*\\s]"));
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    // Copies are looked up by this package's guid, and a package without an entry counts once. A
    // value of 4 with 3 copies becomes 12.
    const int copies = packagesCount->value(m_information->guid(), 1);
    for (int i = 0; i < chainedTiles.size(); ++i) {
        KNTilePackageTile* chained = chainedTiles.at(i);
        // A tile cannot be chained to itself; the entry is skipped, but its position in the value
        // list still counts.
        if (chained == defining) {
            logger()->report(KNLogger::RC_DUPLICATE_GUID_WARNING, QStringLiteral("Chain"), settings);
            continue;
        }
        const QString text = values.at(i);
        // Signs and blanks are removed to get the bare number, so "- 5" is checked as 5 and empty
        // text as 0, which is refused. The limit of 1 to 100 applies before the copies are
        // multiplied in: 100 with 3 copies passes and gives 300.
        const int parsed = QString(text).remove(signsAndBlanks).toInt();
        if (parsed < kLowestChainValue || parsed > kHighestChainValue) {
            logger()->report(KNLogger::RC_VALUE_OUT_OF_RANGE, QStringLiteral("Chain : Values"), settings);
            continue;
        }
        const qint64 number = clampChainValue(qint64(parsed) * copies, text, settings);

        KNTilePackageChain* chain = nullptr;
        // Looks for a chain that already joins the two tiles, so that a later section adjusts it
        // instead of adding a second one for the same pair.
        for (KNTilePackageChain* known : std::as_const(chainList)) {
            if (known->otherTile(defining) == chained) {
                chain = known;
                break;
            }
        }
        // Blanks are removed so that a sign is found at the front even in " + 3".
        const QString operation = text.simplified().remove(blanks);
        // A new pair starts from 1, so "+2" on it gives 3 with one copy. The sum and product are
        // formed in 64 bits, which is wide enough for two int values, and are clamped only when
        // stored.
        const qint64 current = chain ? chain->value() : 1;
        // Without a sign the number replaces the old value. With a sign it works on the old one,
        // after scaling: "*3" with 2 copies turns 4 into 24.
        qint64 result = number;
        if (operation.startsWith(QLatin1Char('+'))) {
            result = current + number;
        } else if (operation.startsWith(QLatin1Char('-'))) {
            result = current - number;
        } else if (operation.startsWith(QLatin1Char('*'))) {
            result = current * number;
        } else if (operation.startsWith(QLatin1Char('/'))) {
            // A copy count that is not positive would make the divisor 0.
            if (number == 0) {
                logger()->report(KNLogger::RC_VALUE_OUT_OF_RANGE, QStringLiteral("Chain : Values"), settings);
                continue;
            }
            // Whole-number division drops the remainder, so 7 with "/2" and one copy gives 3.
            result = current / number;
        }

        // The chain is created only once its value is known to be usable, so a skipped pair leaves
        // no chain behind in the list.
        if (!chain) {
            chain = new KNTilePackageChain(this, defining, chained, 1);
            chainList << chain;
        }
        chain->setValue(clampChainValue(result, text, settings));
        chain->setType(type);
        // The latest section to name the pair decides the type and the defining tile, even for a
        // chain first made from the other side.
        chain->setDefiningTile(defining);
        defining->addChain(chain);
        chained->addChain(chain);
    }
    return true;
}
