// The readers of the package-wide sections: configuration, palette, layer names, defines,
// project defaults and package copy counts.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knreaderblock.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagesettings.h"

namespace {

// Reads the sections that hold for the whole package and stores them in its members, one reader
// per section. Bad values are mostly reported and replaced by a default or skipped, whereas a bad
// guid in the palette or the defines, or a colour guid used twice, makes the reader return false.
// Some readers open their group themselves and close it again on each way out; the others read the
// group the settings already stand in. The copy counts stored here are later used by readChain()
// to multiply chain values.
const int kSquareGrid = 1;
const int kHexagonalGrid = 2;
const int kSmallestCellSide = 20;
// Tile pictures are drawn at the cell size; past this a cell is a mistake, not a tile.
const int kLargestCellSide = 1024;
const int kDefaultCellSide = 50;
const int kLastNamedLayer = 9;
const int kDefaultBoardSide = 50;
const int kLargestPackageCount = 999998;

const QString kFileLocation = QStringLiteral("file_location");

bool validCellSize(const QStringList& items)
{
    // Exactly two sides are needed, each from 20 to 1024 inclusive. Text that is no number
    // converts to 0 and so fails the lower bound: "50, 60" passes, "19, 60" and "x, 60" do not.
    if (items.size() != 2)
        return false;
    for (const QString& item : items) {
        const int side = item.toInt();
        if (side < kSmallestCellSide || side > kLargestCellSide)
            return false;
    }
    return true;
}

} // namespace

// Sets the grid type and cell size from the current group. Wrong values fall back to a square grid
// or 50 x 50 with a warning, so this reader never fails. Without a grid_type key the grid type
// keeps the value it had.
bool KNTilePackage::readConfig(KNTilePackageSettings* settings)
{
    KNLogger* logger = setReaderBlock(QStringLiteral("[GLOBAL_CONFIG]"), settings);
    const QStringList keys = settings->childKeys();
    // The grid type decides how the size is read, wherever it stands in the group.
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("grid_type"))
            continue;
        const QString type = settings->value(key).toString().toLower();
        if (type == QLatin1String("hex1")) {
            m_gridType = kHexagonalGrid;
        } else if (type == QLatin1String("square")) {
            m_gridType = kSquareGrid;
        } else {
            logger->warning(QStringLiteral("grid_type is invalid, value is \"") + type
                            + QStringLiteral(", must be \"hex1\" or \"square\", switching to default (\"square\") "
                                             "and ignoring!"));
            quoteSourceLine(settings, key);
            m_gridType = kSquareGrid;
        }
    }

    // The default stands ready for a group without a size key, so a size is set below in either
    // case.
    QStringList size = {QString::number(kDefaultCellSide), QString::number(kDefaultCellSide)};
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("grid_element_size"))
            continue;
        size = settings->value(key).toStringList();
        if (!validCellSize(size)) {
            logger->warning(QStringLiteral("grid_element_size is invalid, switching to default (50 x 50) and ignoring!"));
            quoteSourceLine(settings, key);
            size = QStringList{QString::number(kDefaultCellSide), QString::number(kDefaultCellSide)};
        }
    }
    // The list has exactly two items here, because it is either the default or has passed
    // validCellSize().
    setGridElementSize(QSize(size.at(0).toInt(), size.at(1).toInt()));
    return true;
}

// Fills the palette with opaque colours keyed by guid. An entry without exactly three parts is
// skipped, but a bad or repeated guid stops the reading; colours stored before that point stay in
// the palette.
bool KNTilePackage::readPalette(KNTilePackageSettings* settings)
{
    settings->beginGroup(QStringLiteral("palette"));
    KNLogger* logger = setReaderBlock(QStringLiteral("[PALETTE]"), settings);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() == kFileLocation)
            continue;
        const QStringList items = settings->value(key).toStringList();
        if (items.size() != 3) {
            logger->information(QStringLiteral("Invalid entry, values must be R,G,B. Ignoring."));
            continue;
        }
        // "(red)": the brackets around the colour's guid.
        const QString name = plainKeyName(key);
        // Drops the first and last character: "(red)" has 5 characters, so mid(1, 3) leaves "red".
        const QString guid = name.mid(1, name.size() - 2);
        if (!checkGuid(guid)) {
            quoteSourceLine(settings, key);
            // The group has to be closed before an early return too, or the next reader would look
            // for its keys inside "palette".
            settings->endGroup();
            return false;
        }
        if (palette.contains(guid)) {
            logger->error(QStringLiteral("GUID (\"") + guid + QStringLiteral("\") is already used. The GUID MUST BE unique."));
            quoteSourceLine(settings, key);
            settings->endGroup();
            return false;
        }
        palette.insert(guid, QColor(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), 255));
    }
    settings->endGroup();
    return true;
}

// Renames layers 1 to 9 from their "layer_N" keys. The layer objects must exist beforehand, since
// this only sets names on them.
bool KNTilePackage::readLayersName(KNTilePackageSettings* settings)
{
    settings->beginGroup(QStringLiteral("layers_name"));
    KNLogger* logger = setReaderBlock(QStringLiteral("[LAYERS_NAME]"), settings);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        // "layer" is a repeatable key, so a lower-case "layer_3" arrives numbered.
        const QString name = plainKeyName(key).toLower();
        if (!name.startsWith(QLatin1String("layer_")))
            continue;
        // The number starts after the six characters of "layer_". A suffix that is no number
        // converts to 0 and is refused by the range test, just as 10 is.
        const int number = name.mid(6).toInt();
        if (number >= 1 && number <= kLastNamedLayer) {
            layers.value(number)->setName(settings->value(key).toString());
            continue;
        }
        logger->warning(QStringLiteral("layers_name, value = \"%1\") is invalid, must be between 1 and 9. Ignoring!")
                            .arg(number));
        quoteSourceLine(settings, key);
    }
    settings->endGroup();
    return true;
}

// Stores each define of the current group under its plain key name, with the value in the form the
// settings return it. A name that checkGuid() refuses stops the reading; defines stored before it
// remain.
bool KNTilePackage::readDefines(KNTilePackageSettings* settings)
{
    KNLogger* logger = setReaderBlock(QStringLiteral("[DEFINES]"), settings);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() == kFileLocation)
            continue;
        const QString name = plainKeyName(key);
        if (!checkGuid(name)) {
            quoteSourceLine(settings, key);
            return false;
        }
        // A repeated name is reported but not refused: the insert below replaces the earlier
        // value, so the last one read wins.
        if (defines.contains(name))
            logger->report(KNLogger::RC_DUPLICATE_VALUE, indexedKey(settings, key), settings);
        defines.insert(name, settings->value(key));
    }
    return true;
}

// Reads the default board size, then builds one template for each group whose name ends in
// "@template".
void KNTilePackage::readDefaultProject(KNTilePackageSettings* settings)
{
    settings->beginGroup(QStringLiteral("default_project"));
    // The default of 50 applies only when the key is absent; a value that is no number gives 0.
    const int height = settings->value(QStringLiteral("height"), kDefaultBoardSide).toString().toInt();
    const int width = settings->value(QStringLiteral("width"), kDefaultBoardSide).toString().toInt();
    m_projectDefaults->setBoardSize(QSize(width, height));
    settings->endGroup();

    // The template groups stand beside "default_project", not inside it, so they can be listed
    // only after that group is closed. Sorting fixes the order in which templates are added.
    QStringList groups = settings->childGroups();
    groups.sort();
    for (const QString& group : std::as_const(groups)) {
        if (!group.endsWith(QLatin1String("@template")))
            continue;
        settings->beginGroup(group);
        auto* projectTemplate = new KNTilePackageTemplate;
        projectTemplate->setPath(m_information->depotPath() + QLatin1Char('/'));
        // These placeholders stay in a template whose group gives no name or no file.
        projectTemplate->setName(QStringLiteral("???"));
        projectTemplate->setFile(QStringLiteral("???.knv"));
        const QStringList keys = settings->childKeys();
        for (const QString& key : keys) {
            const QString name = key.toLower();
            if (name == QLatin1String("name"))
                projectTemplate->setName(settings->value(key).toString());
            else if (name == QLatin1String("file"))
                projectTemplate->setFile(settings->value(key).toString());
            else if (name == QLatin1String("description"))
                projectTemplate->setDescription(settings->value(key).toString());
        }
        m_projectDefaults->addTemplate(projectTemplate);
        settings->endGroup();
    }
}

// Stores how many copies of each package are in play, keyed by package guid.
bool KNTilePackage::readPackagesCount(KNTilePackageSettings* settings)
{
    KNLogger* logger = setReaderBlock(QStringLiteral("[PACKAGE COUNT]"), settings);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() == kFileLocation)
            continue;
        const int count = settings->value(key).toString().toInt();
        // Accepts 1 to 999998; text that is no number converts to 0 and is refused. A refused
        // entry is not stored, so readChain() then uses its default of 1 copy unless a count was
        // stored earlier.
        if (count < 1 || count > kLargestPackageCount) {
            logger->report(KNLogger::RC_VALUE_OUT_OF_RANGE, QStringLiteral("Chain : Values"), settings);
            quoteSourceLine(settings, key);
            continue;
        }
        packagesCount->insert(plainKeyName(key), count);
    }
    return true;
}
