/*
 * Turns one tile group of a package into a tile and registers it under its guid. readTile makes a
 * reader for the group, which goes through the keys in passes: which tile is meant, what it is
 * derived from, its size, then its properties, and finish() settles what depends on several keys
 * at once. Values needed only at the end, such as cell lines, suffixes and chains, wait in the
 * reader until then. A step that fails ends the reading with null, and the reader's destructor
 * drops a tile that was made but not registered. Loops can make many tiles without a footprint, so
 * those are gathered in the package and reported together.
 */
#include "kntilepackage.h"

#include "kncontentwriter.h"
#include "knlogger.h"
#include "knressourcemanager.h"
#include "knvisibilitycode.h"
#include "kntileitemlistsettings.h"
#include "kntilepackageinformation.h"
#include "kntilepackageloop.h"
#include "kntilepackageoption.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Footprints, cell multipliers and repeated lines beyond these are no board tile but a
// mistake, and would make the cell lists grow without bound.
const int kMaximumFootprintCells = 64;
// Checked on the factor as read; checkFootprint then limits the product of factor and lines as
// well.
const int kMaximumCellMultiplier = 64;
// Applies to the number as written, before the copies of the package multiply it.
const int kMaximumCount = 9999;
// 999 companion guids exist per second; past this many draws the second is spent.
const int kMaximumGuidDraws = 5000;

// Endings of keys that may occur several times in a group. The part before the ending keeps the
// keys apart and, through the sort in read(), sets their order. They are compared with the
// lower-case key.
const QLatin1String kCellLineSuffix("@tile_ln");
const QLatin1String kDataSuffix("@data");
const QLatin1String kAutoChainSuffix("@auto_chain");
const QLatin1String kAutoTileSuffix("@auto_tile");

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// Goes with fitsInt: the caller warns when the value does not fit, then goes on with the nearest
// int.
int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// A chain value as the chain reader takes it: one optional operator, then a whole number.
bool isChainValue(const QString& value)
{
    // "12" and "+ 3" pass, while "1.5", "--2" and a number of ten digits do not. Nine digits at
    // most keep the number inside an int.
    static const QRegularExpression form(QStringLiteral("^[+*/-]?\\s*[0-9]{1,9}$"));
    return form.match(value.trimmed()).hasMatch();
}

// Nothing else would tell: such a tile is listed, counted and placed, and draws nothing.
void logTileWithoutFootprint(const QString& guid, const QString& where)
{
    // The place is either empty or starts with its own blank, so the text has none before its
    // second placeholder.
    logger()->warning(QCoreApplication::translate("KNTilePackage",
                                                  "Tile \"%1\"%2 has no footprint, neither tile_size nor tile_ln: it "
                                                  "draws nothing.")
                          .arg(guid, where));
}

} // namespace

// Reads exactly one group and is then thrown away, so no field needs resetting. The working tile
// is either one made here, which the reader must clean up, or one found elsewhere (a registered
// tile or the template), which it must not delete; tileMade tells the two apart.
class KNTilePackage::TileGroupReader
{
public:
    TileGroupReader(KNTilePackage* package, KNTilePackageSettings* group, KNTilePackageTile* templateTile)
        : package(package)
        , group(group)
        , templateTile(templateTile)
    {
    }

    // This is the clean-up of each early return in read(). It also takes the group back to its own
    // values, since an error can strike while the keys of an option are being read.
    ~TileGroupReader()
    {
        discard(tile);
        group->setCurrentOption(QString());
    }

    KNTilePackageTile* read();

private:
    // Held back until finish(), because the tile's final guid, under which the chain is written,
    // is not known while the keys are read.
    struct ChainEntry
    {
        QString guid;
        QString values;
    };

    bool fail(int code, const QString& detail);
    bool warn(int code, const QString& detail);
    // A tile made by this group and not registered is dropped; one already listed as an
    // option of another tile stays with the package, so that no option list dangles.
    void discard(KNTilePackageTile* candidate);
    // The second argument says whether this reader made the tile and so has to drop it on failure.
    void setWorkingTile(KNTilePackageTile* next, bool made);
    KNTilePackageTile* makeTile(const KNTilePackageTile* copyFrom);
    void useOptionFrom(int index, int ownKeyCount);

    bool readIdentity(const QString& key);
    bool readDerivation(const QString& key);
    bool readSize(const QString& key);
    bool readProperty(const QString& key);
    bool readPicture(const QString& key, const QString& name, bool* handled);
    bool readPlacement(const QString& key, const QString& name, bool* handled);
    bool readItemList(const QString& key, const QString& name, bool* handled);
    bool readGenerated(const QString& key, const QString& name, bool* handled);
    bool readCellLine(const QString& key);
    void readCount(const QString& key);
    void readAngles(const QString& key);
    bool readBool(const QString& key, bool* value);
    bool finish();
    bool checkFootprint(QSize* size);
    void buildFootprint(const QSize& size);
    void warnWithoutFootprint();
    bool writeGuidList();
    bool makeCompanion();

    KNTilePackage* package;
    KNTilePackageSettings* group;
    KNTilePackageTile* templateTile;

    KNTilePackageTile* tile = nullptr;
    // True only while this reader is responsible for the working tile. It must be false for a
    // registered tile or the template, or discard() could delete them.
    bool tileMade = false;
    bool global = false;
    bool generated = false;
    // Only noted while reading; the cells are cleared in finish(), when the footprint is final.
    bool removeLastHex = false;
    // Also tells readProperty that the tile is already identified: once it is filled, the group's
    // guid key is not read again.
    QString guidBase;
    QString guidSuffix;
    QString nameSuffix;
    QString optionGuid;
    // The group's own keys, sorted, followed by the keys of an option when from_option names one.
    QStringList keys;
    // Keyed by line number, so the rows come out in order however they were written, and a number
    // given twice keeps its last line.
    QMap<int, QStringList> cellLines;
    // The next number for a line marked "a". It counts those lines alone and takes no notice of
    // lines with a number of their own.
    int nextLine = 1;
    int multiplier = 1;
    // Cells per numbered line, set by the first one read; 0 until then.
    int lineLength = 0;
    QList<ChainEntry> chainEntries;
    QStringList componentEntries;
    QStringList optionList;
    QStringList backgroundList;
};

// What report() answers goes back through the readers to read(), where false ends the group.
bool KNTilePackage::TileGroupReader::fail(int code, const QString& detail)
{
    return logger()->report(code, detail, group, false);
}

// Same path as fail(), but reported as a warning. Readers that return this result leave the choice
// of going on to report(); those that ignore it go on in any case.
bool KNTilePackage::TileGroupReader::warn(int code, const QString& detail)
{
    return logger()->report(code, detail, group, true);
}

// Does nothing for a tile this reader did not make, so it can be called with a found tile or the
// template. The fields are cleared before anything is deleted, so a second call finds nothing to
// do.
void KNTilePackage::TileGroupReader::discard(KNTilePackageTile* candidate)
{
    if (!candidate || candidate != tile || !tileMade)
        return;
    tile = nullptr;
    tileMade = false;
    if (package->tileMap.value(candidate->guid(), nullptr) == candidate)
        return;
    // An original tile means that this one was already added to that tile's options. Deleting it
    // would leave a dead pointer there, so the package takes it over instead.
    if (candidate->originalTile())
        candidate->setParent(package);
    else
        delete candidate;
}

// A tile made earlier for the same group is dropped first, so a later key that picks another tile
// does not leak it.
void KNTilePackage::TileGroupReader::setWorkingTile(KNTilePackageTile* next, bool made)
{
    discard(tile);
    tile = next;
    tileMade = made;
}

KNTilePackageTile* KNTilePackage::TileGroupReader::makeTile(const KNTilePackageTile* copyFrom)
{
    return new KNTilePackageTile(package, copyFrom);
}

// With 5 keys of its own, the group switches to the option at index 5, the first key that came
// from it. The switch lasts, so read() has to switch back before it walks the keys again.
void KNTilePackage::TileGroupReader::useOptionFrom(int index, int ownKeyCount)
{
    if (index == ownKeyCount && !optionGuid.isEmpty())
        group->setCurrentOption(optionGuid);
}

KNTilePackageTile* KNTilePackage::TileGroupReader::read()
{
    logger()->setBlock(QStringLiteral("[TILE]"), group->value(QStringLiteral("file_location")).toStringList(), false);

    keys = group->childKeys();
    // Numbered repeatable keys first, in the order they were written, then the named keys.
    std::sort(keys.begin(), keys.end());
    // Taken before readDerivation can append the option's keys; it marks the border between the
    // two parts of the list.
    const int ownKeyCount = keys.size();

    // Identity comes first over all keys, because deriving acts on the tile found here: from_guid
    // copies into it instead of making a new one.
    for (const QString& key : std::as_const(keys)) {
        if (!readIdentity(key))
            return nullptr;
    }
    // Runs by index over the group's own keys, since readDerivation may append to the list and a
    // range loop would lose its place. The appended keys are not derived from in turn.
    for (int i = 0; i < ownKeyCount; ++i) {
        if (!readDerivation(keys.at(i)))
            return nullptr;
    }
    // A group that names no known tile and derives from none starts as a copy of the template, and
    // so inherits what a "global" group set there.
    if (!tile)
        setWorkingTile(makeTile(templateTile), true);

    // Sizes have a pass of their own before the properties: repeated "x" lines fill cellLines
    // here, and numbered lines read in the next pass replace them row by row.
    for (int i = 0; i < keys.size(); ++i) {
        useOptionFrom(i, ownKeyCount);
        if (!readSize(keys.at(i)))
            return nullptr;
    }
    group->setCurrentOption(QString());
    // The option's keys come last here, so where both set the same property the option's value
    // replaces the group's own.
    for (int i = 0; i < keys.size(); ++i) {
        useOptionFrom(i, ownKeyCount);
        if (!readProperty(keys.at(i)))
            return nullptr;
    }

    if (!finish())
        return nullptr;
    // From here on the package, or the owner of the template, holds the tile.
    KNTilePackageTile* result = tile;
    // Registered now: the destructor must leave it alone.
    tile = nullptr;
    tileMade = false;
    return result;
}

// A guid that is already registered makes the group edit that tile instead of making another. An
// unknown one is no error here: guidBase stays empty and readProperty takes the guid later. When
// several keys name known tiles, the last in sorted order wins.
bool KNTilePackage::TileGroupReader::readIdentity(const QString& key)
{
    const QString name = key.toLower();
    if (name != QLatin1String("guid") && name != QLatin1String("if_guid"))
        return true;
    const QString guid = group->stringValue(key);
    if (!package->checkGuid(guid))
        return false;
    if (KNTilePackageTile* found = package->tileMap.value(guid, nullptr)) {
        guidBase = guid;
        setWorkingTile(found, false);
    }
    return true;
}

// Handles the keys that choose where the tile starts from. They have to run before sizes and
// properties, which are written into the tile chosen here.
bool KNTilePackage::TileGroupReader::readDerivation(const QString& key)
{
    const QString name = key.toLower();
    if (name == QLatin1String("auto_option")) {
        // Two blanks are added so that both items can be read when the list is short; a missing
        // suffix is then an empty text.
        const QStringList items = group->listValue(key) << QString() << QString();
        const QString baseGuid = items.at(0);
        package->checkGuid(baseGuid);
        KNTilePackageTile* base = package->tileMap.value(baseGuid, nullptr);
        if (!base)
            return fail(KNLogger::RC_GUID_NOT_FOUND, key);
        // Base "T1" with suffix "_b" gives the option the guid "T1_b".
        guidBase = baseGuid + items.at(1);
        if (!package->checkGuid(guidBase))
            return false;
        KNTilePackageTile* option = makeTile(base);
        option->setGuid(guidBase);
        setWorkingTile(option, true);
        // The option is in its base tile's list before the rest of the group has been read. If a
        // later key fails, discard() keeps it alive for that list. It is hidden, but a later
        // displayable key can show it again.
        base->addOption(option);
        option->setOriginalTile(base);
        option->setDisplayable(false);
    } else if (name == QLatin1String("auto_type")) {
        if (group->stringValue(key) == QLatin1String("velmora_generated"))
            generated = true;
        else
            warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
    } else if (name == QLatin1String("from_guid")) {
        const KNTilePackageTile* source = package->tileMap.value(group->stringValue(key), nullptr);
        if (!source)
            return fail(KNLogger::RC_GUID_NOT_FOUND, key);
        // A tile found by its guid is overwritten in place, so pointers to it stay valid. finish()
        // gives it its guid again afterwards.
        if (tile)
            tile->copy(source);
        else
            setWorkingTile(makeTile(source), true);
    } else if (name == QLatin1String("from_option")) {
        const QString guid = group->stringValue(key);
        const KNTilePackageOption* option = package->options.value(guid, nullptr);
        if (!option)
            return fail(KNLogger::RC_GUID_NOT_FOUND, key);
        // The keys only join the list here. Their values are read in the size and property passes,
        // with the group switched to this option.
        optionGuid = guid;
        keys += option->keys();
    } else if (name == QLatin1String("tile_type")) {
        const QString type = group->stringValue(key);
        if (type != QLatin1String("global") && type != QLatin1String("global_reset")) {
            warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
            return true;
        }
        if (!templateTile)
            return fail(KNLogger::RC_RESSOURCE_NULL, key);
        // A reset also forgets the default options and the name of the guid list, which live in
        // the package and not in the template.
        if (type == QLatin1String("global_reset")) {
            package->defaultOptionList.clear();
            package->currentGuidList.clear();
            templateTile->reset();
        }
        // The template itself becomes the working tile, so each property read from this group
        // changes the start values of the tiles copied from it later. It is passed as not made
        // here, which keeps discard() from deleting it.
        setWorkingTile(templateTile, false);
        global = true;
    }
    return true;
}

bool KNTilePackage::TileGroupReader::readSize(const QString& key)
{
    const QString name = key.toLower();
    if (name == QLatin1String("tile_size")) {
        const QStringList items = group->listValue(key);
        if (items.size() != 2)
            return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key);
        // Text that is no number reads as 0 and so fails the range check below.
        const QSize size(items.at(0).toInt(), items.at(1).toInt());
        if (size.width() < 1 || size.height() < 1 || size.width() > kMaximumFootprintCells
            || size.height() > kMaximumFootprintCells)
            return fail(KNLogger::RC_OUT_OF_RANGE, key);
        // Gives each cell the default code at once. Cell lines, if there are any, replace this
        // footprint in finish().
        if (KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0))
            base->setFootprint(size, {}, {});
        return true;
    }
    if (!name.endsWith(kCellLineSuffix))
        return true;
    const QStringList items = group->listValue(key);
    if (items.size() < 2 || items.at(0).toLower() != QLatin1String("x"))
        return true;
    const int lines = items.at(1).toInt();
    const QStringList cells = items.mid(2);
    // Checked before the loop, so a huge line count cannot fill the map. A count of 0 or less adds
    // no line.
    if (lines > kMaximumFootprintCells || cells.size() > kMaximumFootprintCells)
        return fail(KNLogger::RC_OUT_OF_RANGE, key);
    for (int line = 1; line <= lines; ++line)
        cellLines.insert(line, cells);
    return true;
}

// On anything but true or false it warns and leaves the value alone. Callers set the property only
// when this returns true, so a bad text keeps the inherited setting.
bool KNTilePackage::TileGroupReader::readBool(const QString& key, bool* value)
{
    const QString text = group->stringValue(key).toLower();
    if (text == QLatin1String("true"))
        *value = true;
    else if (text == QLatin1String("false"))
        *value = false;
    else {
        warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
        return false;
    }
    return true;
}

// Handles the plain keys itself and offers the rest to the four grouped readers. False stops the
// whole group; a value that is merely bad is mostly warned about and keeps what the tile had.
bool KNTilePackage::TileGroupReader::readProperty(const QString& key)
{
    const QString name = key.toLower();

    if (name == QLatin1String("guid") || name == QLatin1String("guid_base") || name == QLatin1String("guid_suffix")) {
        const bool suffix = name == QLatin1String("guid_suffix");
        // The tile was already identified by an earlier pass, so its guid must not be replaced. A
        // plain guid key is expected in that case and passes silently, while guid_base is
        // reported.
        if (!suffix && !guidBase.isEmpty()) {
            if (name == QLatin1String("guid_base"))
                warn(KNLogger::RC_UNKNOWN_PARAMETER, key);
            return true;
        }
        const QString guid = group->stringValue(key);
        if (guid.isEmpty())
            return fail(KNLogger::RC_GUID_EMPTY, key);
        // The guid of a generated tile is not checked here. This works because auto_type was read
        // in the earlier derivation pass.
        if (!generated && !package->checkGuid(guid))
            return false;
        (suffix ? guidSuffix : guidBase) = guid;
        return true;
    }
    if (name == QLatin1String("name") || name == QLatin1String("name_suffix")) {
        const QString text = group->stringValue(key);
        if (text.isEmpty())
            return fail(KNLogger::RC_VALUE_NULL, key);
        // The name is set at once, but the suffix waits for finish(), so it also extends a name
        // that was copied from another tile.
        if (name == QLatin1String("name"))
            tile->setName(text);
        else
            nameSuffix = text;
        return true;
    }
    if (name == QLatin1String("category")) {
        const QString category = group->stringValue(key);
        if (!package->checkGuid(category))
            return false;
        tile->setCategory(category);
        return true;
    }
    if (name.endsWith(kCellLineSuffix))
        return readCellLine(key);
    if (name == QLatin1String("count")) {
        readCount(key);
        return true;
    }
    if (name == QLatin1String("tile_count_value")) {
        const int value = group->intValue(key);
        if (value < -1 || value > 999)
            warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        else
            tile->setTileCountValue(value);
        return true;
    }
    if (name.endsWith(kDataSuffix)) {
        // The first item names the data and the rest are its values. The values are passed through
        // the running loop here, the name is not.
        QStringList items = group->value(key).toStringList();
        if (items.size() < 2)
            return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        const QString dataName = items.takeFirst();
        if (KNTilePackageLoop* loop = package->currentLoop) {
            for (QString& item : items)
                item = loop->substitute(item);
        }
        tile->setData(dataName, items);
        return true;
    }

    bool handled = false;
    // Each reader claims the key first and gives it back only when none of its branches match. The
    // first one that keeps it decides the result, so a name must not appear in two readers.
    for (auto reader : {&TileGroupReader::readPicture, &TileGroupReader::readPlacement, &TileGroupReader::readItemList,
                        &TileGroupReader::readGenerated}) {
        const bool ok = (this->*reader)(key, name, &handled);
        if (handled)
            return ok;
    }

    // Keys known to other passes or of no use here. Listing them keeps them from being reported as
    // unknown; a key newly handled in an earlier pass has to be added.
    static const QStringList silentKeys = {
        QStringLiteral("if_guid"),   QStringLiteral("tile_size"), QStringLiteral("auto_option"),
        QStringLiteral("auto_type"), QStringLiteral("from_guid"), QStringLiteral("from_option"),
        QStringLiteral("tile_type"), QStringLiteral("file_location"), QStringLiteral("auto_tile")};
    if (silentKeys.contains(name) || name.endsWith(kAutoTileSuffix))
        return true;
    return warn(KNLogger::RC_UNKNOWN_PARAMETER, key);
}

// Keys about how the tile looks. A wrong number of items ends the group for the two rectangles but
// only warns for offset, colour and shadow, which then keep their earlier value.
bool KNTilePackage::TileGroupReader::readPicture(const QString& key, const QString& name, bool* handled)
{
    *handled = true;
    // Null when the grid is neither square nor hexagonal, hence the checks before it is used.
    KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    if (name == QLatin1String("bitmap_guid")) {
        KNTilePackageBitmap* bitmap = package->resolveBitmap(group->stringValue(key), false, package->information());
        if (!bitmap)
            return fail(KNLogger::RC_RESSOURCE_NULL, key);
        tile->setBitmap(bitmap);
    } else if (name == QLatin1String("rect") || name == QLatin1String("dest_rect")) {
        const QStringList items = group->listValue(key);
        if (items.size() != 4)
            return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key);
        const QRect rect(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), items.at(3).toInt());
        // dest_rect says where on the tile the picture goes, rect which part of the bitmap is
        // taken.
        if (name == QLatin1String("dest_rect"))
            tile->setDestRect(rect);
        else if (base)
            base->setSourceRect(rect);
    } else if (name == QLatin1String("offset")) {
        const QStringList items = group->listValue(key);
        if (items.size() != 2)
            return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        if (base)
            base->setOffset(QPoint(items.at(0).toInt(), items.at(1).toInt()));
    } else if (name == QLatin1String("bitmap_masking_mode")) {
        const QString mode = group->stringValue(key).toLower();
        if (mode == QLatin1String("none")) {
            tile->setMaskingMode(KNTilePackageTile::MASKING_NONE);
        } else {
            // An unknown mode is warned about and then treated as auto.
            if (mode != QLatin1String("auto"))
                warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
            tile->setMaskingMode(KNTilePackageTile::MASKING_AUTO);
        }
    } else if (name == QLatin1String("mirror")) {
        const QString mirror = group->stringValue(key).toLower();
        // Starts from nothing, so the key replaces inherited flips instead of adding to them. "hv"
        // sets both, and a text with neither letter removes them.
        int flags = 0;
        if (mirror.contains(QLatin1Char('h')))
            flags |= KNTilePackageTile::MIRROR_HORIZONTAL;
        if (mirror.contains(QLatin1Char('v')))
            flags |= KNTilePackageTile::MIRROR_VERTICAL;
        tile->setMirror(flags);
    } else if (name == QLatin1String("alpha")) {
        const int alpha = group->intValue(key);
        if (alpha < 1 || alpha > 100)
            return warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        tile->setAlpha(alpha);
    } else if (name == QLatin1String("palette_guid")) {
        const QString guid = group->stringValue(key);
        if (!package->palette.contains(guid))
            return warn(KNLogger::RC_GUID_NOT_FOUND_WARNING, key);
        tile->setColour(package->palette.value(guid));
    } else if (name == QLatin1String("intial_bg_color")) {
        const QStringList items = group->listValue(key);
        if (items.size() != 4)
            return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        tile->setInitialBackgroundColour(
            QColor(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), items.at(3).toInt()));
    } else if (name == QLatin1String("adjustment_values")) {
        const QStringList items = group->listValue(key);
        // A single "null" puts all four values back to 0, which a tile copied from another one
        // needs to drop the inherited adjustment.
        if (items.size() == 1) {
            if (items.at(0).toLower() != QLatin1String("null"))
                return warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
            tile->setAdjustmentValues({0, 0, 0, 0});
        } else if (items.size() == 4) {
            tile->setAdjustmentValues(
                {items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), items.at(3).toInt()});
        } else {
            return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key);
        }
    } else if (name == QLatin1String("second_rendering_pass")) {
        tile->setSecondRenderingPass(group->value(key).toStringList().join(QLatin1Char(',')));
    } else if (name == QLatin1String("drawing")) {
        const QString guid = group->stringValue(key);
        // "NULL", written in capitals, takes away a drawing the tile inherited; any other text has
        // to be the guid of a known drawing.
        if (guid == QLatin1String("NULL")) {
            tile->setDrawing(nullptr);
        } else {
            KNTilePackageDrawing* drawing = package->drawings.value(guid, nullptr);
            if (!drawing)
                return fail(KNLogger::RC_GUID_NOT_FOUND, key);
            tile->setDrawing(drawing);
        }
    } else if (name == QLatin1String("shadow")) {
        const QStringList items = group->listValue(key);
        if (items.isEmpty())
            return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        // "none" switches an inherited shadow off and "simple" needs a size after it. Any other
        // word leaves the shadow as it was.
        if (items.at(0) == QLatin1String("none")) {
            tile->setShadow(0);
        } else if (items.at(0) == QLatin1String("simple")) {
            if (items.size() < 2)
                return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
            tile->setShadow(1);
            tile->setShadowSize(items.at(1).toInt());
        }
    } else if (name == QLatin1String("cut_offset")) {
        tile->setCutOffset(group->intValue(key));
    } else if (name == QLatin1String("cut_option")) {
        // The list is kept as written next to the padded one: the padding allows item 0 to be read
        // from an empty list, while the check for two corner sizes needs the true number of items.
        const QStringList written = group->listValue(key);
        const QStringList items = QStringList(written) << QString() << QString() << QString() << QString()
                                                       << QString();
        const QString shape = items.at(0).toLower();
        if (shape == QLatin1String("rounded_corners")) {
            if (written.size() != 3)
                return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
            // 1 and 2 are the values the tile's corner shape is drawn by: a rectangle with rounded
            // corners and an ellipse. 0 leaves the corners alone.
            tile->setRoundedCorners(1);
            tile->setCornerSize(QSize(items.at(1).toInt(), items.at(2).toInt()));
        } else if (shape == QLatin1String("round")) {
            tile->setRoundedCorners(2);
        } else if (shape == QLatin1String("none")) {
            tile->setRoundedCorners(0);
        }
    } else {
        *handled = false;
    }
    return true;
}

// Keys about where and how the tile may be placed. Flags are set only when readBool understood the
// text, so a misspelt one keeps the inherited value.
bool KNTilePackage::TileGroupReader::readPlacement(const QString& key, const QString& name, bool* handled)
{
    *handled = true;
    bool flag = false;
    if (name == QLatin1String("level")) {
        tile->setLevel(group->intValue(key));
    } else if (name == QLatin1String("free_form")) {
        if (readBool(key, &flag))
            tile->setFreeForm(flag);
    } else if (name == QLatin1String("snap_grid")) {
        if (readBool(key, &flag))
            tile->setSnapGrid(flag);
    } else if (name == QLatin1String("available_angles")) {
        readAngles(key);
    } else if (name == QLatin1String("default_orientation")) {
        // angleFlag gives 0 for degrees it has no flag for, which is why 0 is refused and not
        // stored.
        const int angleFlag = KNTilePackageTile::angleFlag(group->intValue(key));
        if (!angleFlag)
            return warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
        tile->setDefaultOrientation(angleFlag);
    } else if (name == QLatin1String("default_angle")) {
        const int degrees = group->intValue(key);
        if (degrees < 0 || degrees > 359)
            return warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
        tile->setDefaultAngle(degrees);
    } else if (name == QLatin1String("validation_type")) {
        // 0 stands for an unknown name; the earlier validation type is then kept without a
        // warning.
        const int type = KNTilePackageTile::validationTypeFromString(group->stringValue(key).toLower());
        if (type)
            tile->setValidationType(type);
    } else if (name == QLatin1String("remove_last_hex")) {
        if (group->stringValue(key).toLower() == QLatin1String("odd"))
            removeLastHex = true;
        else
            warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
    } else if (name == QLatin1String("usable")) {
        if (readBool(key, &flag))
            tile->setUsable(flag);
    } else if (name == QLatin1String("displayable")) {
        if (readBool(key, &flag))
            tile->setDisplayable(flag);
    } else if (name == QLatin1String("usable_displayable")) {
        if (readBool(key, &flag)) {
            tile->setUsable(flag);
            tile->setDisplayable(flag);
        }
    } else {
        *handled = false;
    }
    return true;
}

// Keys for showing the tile in item lists; they go to the tile's list settings and not to the tile
// itself.
bool KNTilePackage::TileGroupReader::readItemList(const QString& key, const QString& name, bool* handled)
{
    *handled = true;
    KNTileItemListSettings* settings = tile->itemListSettings();
    bool flag = false;
    // Warns and keeps the earlier value when the number is outside the range, both ends of which
    // are allowed.
    auto readRange = [&](int minimum, int maximum, void (KNTileItemListSettings::*setter)(int)) {
        const int value = group->intValue(key);
        if (value < minimum || value > maximum)
            warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        else
            (settings->*setter)(value);
    };
    auto readFlag = [&](void (KNTileItemListSettings::*setter)(bool)) {
        if (readBool(key, &flag))
            (settings->*setter)(flag);
    };

    if (name == QLatin1String("item_list_group")) {
        // Groups are added to those the tile already has, so a copied tile can gain more. Having
        // any group at all makes finish() hide the tile and bar it from use.
        const QStringList guids = group->listValue(key);
        for (const QString& guid : guids)
            settings->addGroup(guid);
    } else if (name == QLatin1String("item_list_spacing")) {
        const QStringList items = group->listValue(key);
        if (items.size() != 2)
            return warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        settings->setSpacing(QSize(items.at(0).toInt(), items.at(1).toInt()));
    } else if (name == QLatin1String("item_list_per_row")) {
        readRange(1, 99, &KNTileItemListSettings::setPerRow);
    } else if (name == QLatin1String("item_list_minimum")) {
        readRange(1, 99, &KNTileItemListSettings::setMinimum);
    } else if (name == QLatin1String("item_list_scale")) {
        readRange(10, 300, &KNTileItemListSettings::setScale);
    } else if (name == QLatin1String("item_list_sort_value")) {
        settings->setSortValue(group->intValue(key));
    } else if (name == QLatin1String("item_list_reportable")) {
        readFlag(&KNTileItemListSettings::setReportable);
    } else if (name == QLatin1String("item_list_count_as_single")) {
        readFlag(&KNTileItemListSettings::setCountAsSingle);
    } else if (name == QLatin1String("item_list_display_count")) {
        readFlag(&KNTileItemListSettings::setDisplayCount);
    } else if (name == QLatin1String("item_list_unique")) {
        readFlag(&KNTileItemListSettings::setUnique);
    } else if (name == QLatin1String("miniature_board_item")) {
        readFlag(&KNTileItemListSettings::setMiniatureBoardItem);
    } else if (name == QLatin1String("item_list_default_rotation")) {
        const int angleFlag = KNTilePackageTile::angleFlag(group->intValue(key));
        if (!angleFlag)
            return warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
        settings->setDefaultRotation(angleFlag);
    } else if (name == QLatin1String("item_list_miniature")) {
        const QString reference = group->stringValue(key);
        if (reference.toLower() == QLatin1String("null")) {
            settings->setMiniature(nullptr);
        } else {
            KNTilePackageBitmap* bitmap = package->resolveBitmap(reference, false, package->information());
            if (!bitmap)
                return warn(KNLogger::RC_RESSOURCE_NULL_WARNING, key);
            settings->setMiniature(bitmap);
        }
    } else if (name == QLatin1String("miniature_board_color")) {
        QStringList items = group->listValue(key);
        if (items.size() == 1 && items.at(0).toLower() == QLatin1String("none")) {
            settings->setHasMiniatureColour(false);
        } else if (items.size() == 3 || items.size() == 4) {
            // Supplies the alpha for a colour of three numbers. With four numbers it lands in
            // fifth place and is not read.
            items << QStringLiteral("255");
            settings->setMiniatureColour(
                QColor(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), items.at(3).toInt()));
            settings->setHasMiniatureColour(true);
        } else {
            // A list of the wrong length also switches off a colour set earlier, besides the
            // warning.
            settings->setHasMiniatureColour(false);
            warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        }
    } else if (name == QLatin1String("miniature_board_text")) {
        settings->setMiniatureText(group->stringValue(key));
    } else {
        *handled = false;
    }
    return true;
}

// Keys that tie the tile to others: options, guid lists, chains and the background companion. Most
// are only collected here and carried out by finish(), when the tile has its final guid.
bool KNTilePackage::TileGroupReader::readGenerated(const QString& key, const QString& name, bool* handled)
{
    *handled = true;
    if (name == QLatin1String("option_guid")) {
        KNTilePackageTile* base = package->tileMap.value(group->stringValue(key), nullptr);
        if (!base)
            return fail(KNLogger::RC_GUID_NOT_FOUND, key);
        // Like auto_option, but the tile keeps a guid of its own. Since it is listed in the base
        // tile from now on, discard() must not delete it if a later key fails.
        base->addOption(tile);
        tile->setOriginalTile(base);
        tile->setDisplayable(false);
    } else if (name == QLatin1String("option_list")) {
        optionList = group->listValue(key);
        // Each option has to be known already, so the options must be read before the tiles that
        // use them.
        for (const QString& guid : std::as_const(optionList)) {
            if (!package->checkGuid(guid))
                return false;
            if (!package->options.contains(guid))
                return fail(KNLogger::RC_RESSOURCE_NULL, key);
        }
        // In a global group the list becomes the default for later tiles that bring none of their
        // own.
        if (global)
            package->defaultOptionList = optionList;
    } else if (name == QLatin1String("guid_list")) {
        // Stored in the package, so it goes on for the tiles that follow until another list is
        // named or a global_reset clears it.
        const QString listName = group->stringValue(key);
        if (!package->checkGuid(listName))
            return false;
        package->currentGuidList = listName;
    } else if (name.endsWith(kAutoChainSuffix)) {
        QStringList items = group->listValue(key);
        if (items.size() != 2)
            return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key);
        // Two forms share this key: "component" followed by a guid, or a guid followed by a chain
        // value. The leading word is removed, so the guid is item 0 in both.
        const bool component = items.at(0).toLower() == QLatin1String("component");
        if (component)
            items.removeFirst();
        if (!package->checkGuid(items.at(0).toLower()))
            return false;
        if (component) {
            componentEntries << items.at(0);
        } else {
            // The value is written as it stands into the generated chain section.
            if (!isChainValue(items.at(1)))
                return fail(KNLogger::RC_INVALID_ARGUMENT, key);
            chainEntries << ChainEntry{items.at(0), items.at(1).trimmed()};
        }
    } else if (name == QLatin1String("background")) {
        // 50 is the companion's alpha when the list holds the bitmap alone. When an alpha was
        // written it comes first, and the added one is not read.
        backgroundList = group->listValue(key) << QStringLiteral("50");
    } else {
        *handled = false;
    }
    return true;
}

// Takes one row of cells, numbered by a digit or counted on by "a", or the multiplier "mul". Lines
// starting with anything else are skipped, among them the "x" lines that readSize has already
// stored.
bool KNTilePackage::TileGroupReader::readCellLine(const QString& key)
{
    QStringList items = group->listValue(key);
    if (items.isEmpty())
        return true;
    const QString first = items.at(0);
    int line = 0;
    if (!first.isEmpty() && first.at(0).isDigit()) {
        line = first.toInt();
    } else if (first == QLatin1String("a")) {
        line = nextLine++;
    } else if (first.toLower() == QLatin1String("mul")) {
        // The added blank lets the factor be read when it was left out; it then reads as 0 and is
        // refused with a warning.
        items << QString();
        const int factor = items.at(1).toInt();
        // Below 1 the footprint would vanish or turn negative.
        if (factor < 1)
            return warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        if (factor > kMaximumCellMultiplier)
            return fail(KNLogger::RC_OUT_OF_RANGE, key);
        multiplier = factor;
        return true;
    } else {
        return true;
    }

    items.removeFirst();
    // The first row sets the length the others have to match. Rows from an "x" line do not count
    // here; buildFootprint trims or fills those.
    if (items.isEmpty() || (lineLength && items.size() != lineLength))
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key);
    if (items.size() > kMaximumFootprintCells)
        return fail(KNLogger::RC_OUT_OF_RANGE, key);
    lineLength = items.size();
    // Replaces a row of the same number, including one that an "x" line put there.
    cellLines.insert(line, items);
    return true;
}

// Sets the stock, either to a number or by an operator in front of it, which works on the count
// the tile already has from its template, its source or an earlier reading.
void KNTilePackage::TileGroupReader::readCount(const QString& key)
{
    const QStringList items = group->listValue(key) << QString();
    const QString first = items.at(0);
    if (first.toLower() == QLatin1String("inf")) {
        tile->setCount(-1);
        return;
    }
    static const QRegularExpression operatorsAndBlanks(QStringLiteral("[+*/\\-\\s]"));
    // The sign is stripped with the other operators, so "-5" gives 5 here and is subtracted
    // further down. Text that is no number gives 0.
    const int number = QString(first).remove(operatorsAndBlanks).toInt();
    // Generated tiles are not held to this limit; their count is bounded only by the int range.
    if (!generated && (number < 0 || number > kMaximumCount)) {
        warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        return;
    }

    // Copies of the package in the project multiply its stock; wide, since both are outside data.
    qint64 amount = qint64(number) * package->packagesCount->value(package->information()->guid(), 1);
    if (!fitsInt(amount)) {
        warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        amount = clampToInt(amount);
    }

    static const QRegularExpression blanks(QStringLiteral("\\s"));
    const QString operation = QString(first).remove(blanks);
    const int current = tile->count();
    const bool arithmetic = operation.startsWith(QLatin1Char('+')) || operation.startsWith(QLatin1Char('-'))
        || operation.startsWith(QLatin1Char('*')) || operation.startsWith(QLatin1Char('/'));
    // With a count of 10, "-4" and three copies of the package, the amount is 12 and the result
    // -2, which the last check turns into 0. Worked out in 64 bits, since the sum or product of
    // two ints can leave the int range.
    qint64 result = amount;
    if (operation.startsWith(QLatin1Char('+'))) {
        result = qint64(current) + amount;
    } else if (operation.startsWith(QLatin1Char('-'))) {
        result = qint64(current) - amount;
    } else if (operation.startsWith(QLatin1Char('*'))) {
        result = qint64(current) * amount;
    } else if (operation.startsWith(QLatin1Char('/'))) {
        // Division by zero must be caught here; the warning leaves the count unchanged.
        if (amount == 0) {
            warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
            return;
        }
        result = qint64(current) / amount;
    }
    if (!fitsInt(result)) {
        warn(KNLogger::RC_VALUE_OUT_OF_RANGE, key);
        result = clampToInt(result);
    }
    // -1 means unlimited: only "inf", or arithmetic on an unlimited stock, may give it.
    if (result < 0 && (current != -1 || !arithmetic))
        result = 0;
    tile->setCount(static_cast<int>(result));
}

// Takes "all", "free" or a list of degrees. "all" and a list replace the angles the tile had,
// while "free" only switches free rotation on.
void KNTilePackage::TileGroupReader::readAngles(const QString& key)
{
    const QStringList items = group->listValue(key);
    const QString first = items.value(0).toLower().simplified();
    if (first == QLatin1String("all")) {
        // The grid of the package being read, which need not be the current one.
        QList<int> angles;
        const int grid = package->gridType();
        // Each angle is one bit, so doubling the flag visits them in turn up to the free angle,
        // which is left out. The grid then picks the ones it allows.
        for (int flag = KNTilePackageTile::ANGLE_0; flag < KNTilePackageTile::ANGLE_CUSTOM; flag <<= 1) {
            if ((grid == 1 && KNTilePackageTile::isSquareAngle(flag)) || (grid == 2 && KNTilePackageTile::isHexAngle(flag)))
                angles << flag;
        }
        tile->setAvailableAngles(angles);
        return;
    }
    if (first == QLatin1String("free")) {
        tile->setFreeRotation(true);
        return;
    }
    QList<int> angles;
    for (const QString& item : items) {
        const QString degrees = item.trimmed();
        if (degrees.isEmpty())
            continue;
        bool number = false;
        const int angleFlag = KNTilePackageTile::angleFlag(degrees.toInt(&number));
        // Both tests are needed: text that is no number converts to 0, which could pass for the
        // angle 0. A bad entry is skipped and the others still count.
        if (!number || !angleFlag)
            warn(KNLogger::RC_INVALID_ARGUMENT_WARNING, key);
        else
            angles << angleFlag;
    }
    tile->setAvailableAngles(angles);
}

// Two rows of 3 cells with a multiplier of 2 give 6 by 4 cells. Without any cell line the size is
// left untouched, so it stays invalid in finish() and a footprint from tile_size is kept. The
// first row sets the width.
bool KNTilePackage::TileGroupReader::checkFootprint(QSize* size)
{
    if (cellLines.isEmpty())
        return true;
    const qint64 width = qint64(multiplier) * cellLines.first().size();
    const qint64 height = qint64(multiplier) * cellLines.size();
    if (width < 1 || height < 1 || width > kMaximumFootprintCells || height > kMaximumFootprintCells)
        return fail(KNLogger::RC_OUT_OF_RANGE, QStringLiteral("tile_ln"));
    *size = QSize(int(width), int(height));
    return true;
}

// Needs a size from checkFootprint, so that dividing the width by the multiplier gives back the
// cells of the first row.
void KNTilePackage::TileGroupReader::buildFootprint(const QSize& size)
{
    KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    if (!base)
        return;
    const int lineCells = size.width() / multiplier;
    bool fitted = false;
    QStringList codes;
    // Taken by copy, because a row of another length is cut or filled with "0" before use.
    for (QStringList line : std::as_const(cellLines)) {
        // An "x" line is not held to the length of the numbered lines; the footprint keeps
        // one cell per column all the same.
        if (line.size() != lineCells) {
            fitted = true;
            line = line.mid(0, lineCells);
            while (line.size() < lineCells)
                line << QStringLiteral("0");
        }
        QStringList widened;
        // Enlarges the pattern in both directions: the row 1, 0 with a multiplier of 2 becomes 1,
        // 1, 0, 0 and is added twice.
        for (const QString& cell : std::as_const(line)) {
            for (int i = 0; i < multiplier; ++i)
                widened << cell;
        }
        for (int i = 0; i < multiplier; ++i)
            codes += widened;
    }
    if (fitted)
        warn(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, QStringLiteral("tile_ln"));

    QList<int> codeValues;
    QStringList letters;
    for (const QString& text : std::as_const(codes)) {
        // Each text is split into its number and its letters. The two lists run in step, row after
        // row, with one entry per cell, as setFootprint takes them.
        KNVisibilityCode code;
        code.fromString(text);
        codeValues << code.code();
        letters << code.letters();
    }
    base->setFootprint(size, codeValues, letters);
}

// Adds the tile's guid to the define named by the current guid list, so scripts of the package can
// go through the tiles as a list. A missing define starts a new list; one that holds something
// else is refused and not overwritten.
bool KNTilePackage::TileGroupReader::writeGuidList()
{
    const QString& listName = package->currentGuidList;
    if (listName.isEmpty())
        return true;
    const QVariant current = package->defines.value(listName);
    if (current.isValid() && current.userType() != QMetaType::QVariantList)
        return logger()->report(KNLogger::RC_INVALID_ARGUMENT, QStringLiteral("guid_list"), nullptr, false);
    QVariantList guids = current.toList();
    guids << tile->guid();
    package->defines.insert(listName, guids);
    return true;
}

// Makes a second tile behind this one from the background entry, with its own bitmap, guid and
// alpha. It must run when the tile itself is complete, because it copies the tile as it stands and
// later changes would not reach it.
bool KNTilePackage::TileGroupReader::makeCompanion()
{
    const QString reference = backgroundList.at(0);
    KNTilePackageBitmap* bitmap = package->resolveBitmap(reference, false, package->information());
    if (!bitmap)
        return fail(KNLogger::RC_RESSOURCE_NULL, reference);

    // Guids drawn in the same second can meet; a taken one would replace another tile.
    QString guid = generatedGuid();
    // The limit keeps this from looping without end when the guids of the present second are used
    // up.
    for (int draws = 1; package->tileMap.contains(guid); ++draws) {
        if (draws >= kMaximumGuidDraws)
            return fail(KNLogger::RC_DUPLICATE_GUID, QStringLiteral("background"));
        guid = generatedGuid();
    }

    auto* companion = new KNTilePackageTile(package);
    companion->copy(tile);
    companion->setBitmap(bitmap);
    companion->setGuid(guid);
    companion->setAlpha(backgroundList.at(1).toInt());
    // The copy brought the tile's own flags along. The companion is not to be listed or placed by
    // itself, so both are switched off.
    companion->setDisplayable(false);
    companion->setUsable(false);
    companion->setParent(package);
    tile->setCompanionTile(companion);
    package->tileMap.insert(guid, companion);
    return true;
}

// The order matters: the size is checked before anything is registered, the guid is settled before
// anything is written under it, and the footprint is built before cells are removed from it and
// before the companion copies it.
bool KNTilePackage::TileGroupReader::finish()
{
    QSize footprint;
    if (!checkFootprint(&footprint))
        return false;

    // A tile found or derived earlier has its base from there, others from the group's guid key.
    // Base "A" and suffix "_1" give "A_1".
    tile->setGuid(guidBase + guidSuffix);
    tile->setName(tile->name() + nameSuffix);

    // The template is left out of the map, since it is no tile of the package but the pattern for
    // others.
    if (!global) {
        const QString guid = tile->guid();
        if (guid.isEmpty())
            return fail(KNLogger::RC_GUID_EMPTY, QString());
        // Finding the tile itself is fine: that is a group editing a registered tile. Another tile
        // under the same guid would be pushed out of the map, so the group fails instead.
        const KNTilePackageTile* registered = package->tileMap.value(guid, nullptr);
        if (registered && registered != tile)
            return fail(KNLogger::RC_PTR_DIFFERENT, QString());
        if (tileMade)
            tile->setParent(package);
        package->tileMap.insert(guid, tile);
    }

    // The tile is in the map by now, so if one of the later steps fails discard() finds it there
    // and leaves it alive.
    if (generated)
        tile->setKind(KNTilePackageTile::TILE_GENERATED);

    // The generated chains need the final guid, which is why they were collected until now.
    // Without a content writer they are dropped.
    if (KNContentWriter* writer = package->contentWriter) {
        for (const ChainEntry& entry : std::as_const(chainEntries))
            writer->writeChain(tile->guid(), entry.guid, entry.values);
        for (const QString& component : std::as_const(componentEntries))
            writer->writeComponentChain(tile->guid(), component);
    }

    if (footprint.isValid())
        buildFootprint(footprint);

    // A tile that turns freely or ignores the grid cannot be checked against the board's cells, so
    // that validation is changed to the one per pixel. Other validation types are kept.
    if (tile->isFreeRotation() || !tile->snapGrid()) {
        tile->setSnapGrid(false);
        if (tile->validationType() == KNTilePackageTile::VALIDATION_BOARD_MAP)
            tile->setValidationType(KNTilePackageTile::VALIDATION_PER_PIXEL);
    }
    // Asked after the change above, so tiles that were switched to this type have their level
    // noted too.
    if (tile->validationType() == KNTilePackageTile::VALIDATION_PER_PIXEL)
        package->perPixelLevels.insert(tile->level(), true);

    if (removeLastHex) {
        if (KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0)) {
            const QSize size = base->sizeInCells();
            QList<int> codes = base->codes();
            // Rows count from 0, so this starts with the second one. In a footprint 3 cells wide
            // and 4 high the cells at 5 and 11 are cleared. The letters are kept as they were.
            for (int row = 1; row < size.height(); row += 2) {
                const qsizetype last = qsizetype(row) * size.width() + size.width() - 1;
                if (size.width() > 0 && last < codes.size())
                    codes[last] = 0;
            }
            base->setFootprint(size, codes, base->letters());
        }
    }

    if (!global) {
        if (!writeGuidList())
            return false;
        // The tile's own list replaces the default one; the two are not joined.
        const QStringList options = optionList.isEmpty() ? package->defaultOptionList : optionList;
        if (KNContentWriter* writer = package->contentWriter) {
            for (const QString& option : options)
                writer->writeOptionTile(tile->guid(), option);
        }
    }

    // Comes after all flags have been read, so it overrides a usable or displayable key in the
    // same group, and it keeps such a tile out of the footprint warning below.
    if (!tile->itemListSettings()->groups().isEmpty()) {
        tile->setUsable(false);
        tile->setDisplayable(false);
    }

    if (!backgroundList.isEmpty() && !makeCompanion())
        return false;

    warnWithoutFootprint();
    group->setCurrentOption(QString());
    return true;
}

// Called at the end of finish(), when the flags and the footprint have their last values. It only
// informs and does not stop the tile.
void KNTilePackage::TileGroupReader::warnWithoutFootprint()
{
    // A free-form tile takes its bitmap's size; a tile that cannot be placed is never drawn.
    if (global || tile->isFreeForm() || !tile->isUsable())
        return;
    const KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    if (base && !base->sizeInCells().isEmpty())
        return;
    // The list holds the file and the line; with fewer than two entries the warning names no
    // place.
    const QStringList location = group->value(QStringLiteral("file_location")).toStringList();
    const QString where = location.size() >= 2
        ? QCoreApplication::translate("KNTilePackage", " (\"%1\", line %2)").arg(location.at(0), location.at(1))
        : QString();
    // A loop makes its group's tiles pass after pass, all alike: one warning tells of them all.
    if (package->currentLoop) {
        package->noteFootprintlessTile(group->group(), tile->guid(), where);
        return;
    }
    logTileWithoutFootprint(tile->guid(), where);
}

// Gathers the tiles of one group: the first guid and its place stay, the last guid moves on with
// each call. Tiles of another group first cause the gathered ones to be reported, so one warning
// does not mix two groups.
void KNTilePackage::noteFootprintlessTile(const QString& group, const QString& guid, const QString& where)
{
    if (footprintless.count > 0 && footprintless.group != group)
        warnFootprintlessTiles();
    if (footprintless.count == 0) {
        footprintless.group = group;
        footprintless.first = guid;
        footprintless.where = where;
    }
    footprintless.last = guid;
    ++footprintless.count;
}

void KNTilePackage::warnFootprintlessTiles()
{
    // Takes the gathered tiles and leaves an empty record in one step, so a second call logs
    // nothing and the next loop starts at 0. It has to be called once more after the last loop, as
    // nothing else reports the final group.
    const FootprintlessTiles tiles = std::exchange(footprintless, FootprintlessTiles());
    if (tiles.count == 1)
        logTileWithoutFootprint(tiles.first, tiles.where);
    else if (tiles.count > 1)
        logger()->warning(tr("The loop made %1 tiles without a footprint, neither tile_size nor tile_ln, from \"%2\" "
                             "to \"%3\"%4: they draw nothing.")
                              .arg(QString::number(tiles.count), tiles.first, tiles.last, tiles.where));
}

// All if_guid keys have to name registered tiles; one that is malformed or unknown is enough to
// refuse the group. A group without such a key passes. As only tiles read so far are known, the
// order of the groups matters.
bool KNTilePackage::tileConditionsMet(KNTilePackageSettings* group)
{
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("if_guid"))
            continue;
        const QString guid = group->stringValue(key);
        if (!checkGuid(guid) || !tileMap.contains(guid))
            return false;
    }
    return true;
}

// The reader lives for this call only, and its destructor cleans up after a failed read. The
// result is null on failure; otherwise it is a tile the package has registered or, for a global
// group, the template itself. The caller must not delete it as its own.
KNTilePackageTile* KNTilePackage::readTile(KNTilePackageSettings* group, KNTilePackageTile* templateTile)
{
    TileGroupReader reader(this, group, templateTile);
    return reader.read();
}
