// The script object, its command lines and their execution on the board.

#include "knscript.h"

#include "knassetcreator.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knimagefragment.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knpackageloader.h"
#include "knplatform.h"
#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "knscopedsetting.h"
#include "knsettingsmanager.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackagecount.h"
#include "kntilepackageinformation.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"
#include "kntilepicturepreparer.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"

#include <QPixmap>

namespace {

const QString kBlock = QStringLiteral("[KNSCRIPT]");
const QString kTextTile = QStringLiteral("TEXT_TILE");
const int kHexagonalGrid = 2;
// The highest level number that setLevel accepts for both locking and hiding.
const int kTextLevel = 10;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

// Element i of a line, empty when the line is shorter.
QVariant at(const QVariantList& line, int i)
{
    // An invalid QVariant reads as 0, false or an empty string, so the execution methods can ask
    // for a parameter without checking the line's length first.
    return i < line.size() ? line.at(i) : QVariant();
}

// The pictures the placement lines will ask for, at their fixed angles, so that they can be
// made together before the lines are run one by one.
QList<QPair<KNTilePackageTile*, int>> placedPictures(const QList<QVariantList>& commands)
{
    // Pairs of tile and angle flag. Only the first tile of a line is listed, and a GUID the
    // package does not know is passed over here; the warning comes when the line itself runs.
    QList<QPair<KNTilePackageTile*, int>> pictures;
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package)
        return pictures;
    for (const QVariantList& line : commands) {
        const int type = at(line, 0).toInt();
        if (type != KNScript::CMD_PLACE && type != KNScript::CMD_PLACE_PX)
            continue;
        // A negative angle means a custom one, which placeAtPoint sets on the tile just before
        // placing it, so there is no fixed-angle picture to make ahead.
        const int angle = at(line, 5).toInt();
        if (angle < 0)
            continue;
        if (KNTilePackageTile* tile = package->tile(at(line, 1).toString()))
            pictures.append({tile, KNTilePackageTile::angleFlag(angle)});
    }
    return pictures;
}

// The words in the order addLineFromScript tries them, with the token counts they accept.
struct CommandSyntax
{
    int type;
    const char* word;
    int minimum;
    int maximum; // -1: no upper bound
    const char* mismatch;
};

// The counts include the word itself. "place" needs 7 tokens: the word, two tile GUIDs, column,
// row, angle and z-order. Words are compared whole, so "place" does not catch "place_px".
// commandName reads the same table in the other direction, so each type should keep a single row.
const CommandSyntax kSyntax[] = {
    {KNScript::CMD_OPTION_ADJUSTMENT_VALUE, "option_adjustment_value", 3, -1,
     "command_option_adjustment_values - Parameters mismatch"},
    {KNScript::CMD_PREPARE_TEXT, "prepare_text", 2, -1, "prepare_text - Parameters mismatch"},
    {KNScript::CMD_PLACE_TEXT, "place_text", 7, 7, "place_item_text - Parameters mismatch"},
    {KNScript::CMD_PLACE_PX, "place_px", 7, 7, "place_px - Parameters mismatch"},
    {KNScript::CMD_PLACE, "place", 7, 7, "place_item_case - Parameters mismatch"},
    {KNScript::CMD_LOCK_LEVEL, "lock_level", 2, 2, "lock_level - Parameters mismatch"},
    {KNScript::CMD_HIDE_LEVEL, "hide_level", 2, 2, "hide_level - Parameters mismatch"},
    {KNScript::CMD_HIDE_SHADOWS, "hide_shadows", 2, 2, "hide_shadows - Parameters mismatch"},
};

} // namespace

// Writes each UTF-16 unit as a slash and four hex digits, so "Hi" becomes "/0048/0069". A
// character outside the basic plane takes two groups, one per surrogate. The leading slash is what
// prepareText looks for when it decides whether to decode; empty text stays empty.
QString encodeScriptText(const QString& text)
{
    QString encoded;
    encoded.reserve(text.size() * 5);
    for (const QChar unit : text)
        encoded += QLatin1Char('/') + QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    return encoded;
}

KNScript::KNScript()
    : m_preScriptPath(KNPlatform::appPath(QStringLiteral("data\\temp\\pre_script.ini")))
    , m_extraTileCounts(new KNValueStore)
    , m_packagesCount(new QMap<QString, int>)
{
}

KNScript::~KNScript()
{
    // This frees the instance stores and fragments but leaves two new value stores behind, which
    // the deletes below then release. The package information and the add-ons are not deleted,
    // because the script only borrows them.
    clear();
    delete m_extraTileCounts;
    delete m_packagesCount;
    delete m_templateValues;
    delete m_reportValues;
    delete m_preview;
    qDeleteAll(m_crossOvers);
}

// The report and template stores are replaced, not emptied, so pointers obtained earlier from
// reportValues() or templateValues() dangle after this call. The command lines, tile counts and
// cross-overs are left as they are.
void KNScript::clear()
{
    delete m_reportValues;
    delete m_templateValues;
    m_reportValues = new KNValueStore;
    m_templateValues = new KNValueStore;
    qDeleteAll(instanceStores);
    instanceStores.clear();
    qDeleteAll(createdFragments);
    createdFragments.clear();
}

QSize KNScript::boardSize() const
{
    return m_boardSize;
}

void KNScript::setBoardSize(const QSize& size)
{
    m_boardSize = size;
}

KNTilePackageInformation* KNScript::packageInformation() const
{
    return m_packageInformation;
}

void KNScript::setPackageInformation(KNTilePackageInformation* information)
{
    // Only the pointer is kept. The object has to stay alive while the script may still use it, as
    // fullScriptExecution and refused read it.
    m_packageInformation = information;
}

QList<KNTilePackageInformation*> KNScript::addOnPackages() const
{
    return m_addOnPackages;
}

void KNScript::setAddOnPackages(const QList<KNTilePackageInformation*>& packages)
{
    m_addOnPackages = packages;
}

QList<KNXOverPackage*> KNScript::crossOvers() const
{
    return m_crossOvers;
}

// The script takes ownership of the cross-overs and deletes the previous ones. A different list
// must not share objects with the old one, since those would be deleted while still listed.
void KNScript::setCrossOvers(const QList<KNXOverPackage*>& crossOvers)
{
    // Without this test, passing back the list already held would delete its objects and then
    // store the dead pointers.
    if (crossOvers == m_crossOvers)
        return;
    qDeleteAll(m_crossOvers);
    m_crossOvers = crossOvers;
}

// An offset in cells, applied only while lines run: placeOnCell adds it to column and row, and
// translatedPoint turns it into pixels. The stored lines keep their original positions.
void KNScript::setTranslation(const QPoint& cells)
{
    translation = cells;
}

QDateTime KNScript::lastSave() const
{
    return m_lastSave;
}

QPixmap* KNScript::preview() const
{
    return m_preview;
}

QString KNScript::guid() const
{
    return m_guid;
}

QString KNScript::name() const
{
    return m_name;
}

int KNScript::saveFileVersion() const
{
    return m_saveFileVersion;
}

KNValueStore* KNScript::extraTileCounts() const
{
    return m_extraTileCounts;
}

QMap<QString, int> KNScript::packagesCount() const
{
    return *m_packagesCount;
}

void KNScript::setPackagesCount(const QMap<QString, int>& packagesCount)
{
    copyPackagesCount(*m_packagesCount, packagesCount);
}

QString KNScript::preScriptPath() const
{
    return m_preScriptPath;
}

void KNScript::setPreScriptPath(const QString& path)
{
    m_preScriptPath = path;
}

KNValueStore* KNScript::reportValues() const
{
    return m_reportValues;
}

KNValueStore* KNScript::templateValues() const
{
    return m_templateValues;
}

int KNScript::commandCount() const
{
    return int(commands.size());
}

// Element 0 is the command type and the parameters follow from index 1. An index out of range
// gives an empty list.
QVariantList KNScript::command(int index) const
{
    if (index < 0 || index >= commands.size())
        return QVariantList();
    return commands.at(index);
}

// With the type in front, parameters sit at the same index as in a text line: type CMD_HIDE_LEVEL
// with {3} is read back through at(line, 1) as 3. Neither the number nor the kind of parameters is
// checked here; addLineFromScript does its counting before calling this.
void KNScript::addCommand(int type, const QVariantList& parameters)
{
    QVariantList line;
    line.reserve(parameters.size() + 1);
    line << type;
    line += parameters;
    commands.append(line);
}

QString KNScript::commandName(int type)
{
    for (const CommandSyntax& syntax : kSyntax) {
        if (syntax.type == type)
            return QString::fromLatin1(syntax.word);
    }
    return QString();
}

// The reverse of encodeScriptText: "/0048/0069" splits into "0048" and "0069" and gives "Hi". A
// piece that is not a hex number becomes a null character, and of a longer number only the low 16
// bits count.
QString KNScript::decodeText(const QString& text)
{
    QString decoded;
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    decoded.reserve(pieces.size());
    for (const QString& piece : pieces)
        decoded += QChar(ushort(piece.toUInt(nullptr, 16) & 0xffff));
    return decoded;
}

void KNScript::setLogBlock(const QString& location) const
{
    logger()->setBlock(kBlock, QStringList{location});
}

// Turns the tokens of one text line into a stored command; nothing is executed until runScript. A
// line with a wrong token count is logged as an error and not stored.
bool KNScript::addLineFromScript(const QStringList& line)
{
    if (line.isEmpty())
        return false;
    setLogBlock(QStringLiteral("addLineFromScript"));

    const QString& word = line.first();
    const CommandSyntax* found = nullptr;
    for (const CommandSyntax& syntax : kSyntax) {
        if (word == QLatin1String(syntax.word)) {
            found = &syntax;
            break;
        }
    }
    if (!found) {
        // An unknown word is skipped but still answers true, so a caller that stops at false goes
        // on with the next line.
        logger()->warning(word + QStringLiteral(" - Unknown command, ignoring"));
        return true;
    }

    const int count = int(line.size());
    if (count < found->minimum || (found->maximum >= 0 && count > found->maximum))
        return logger()->error(QString::fromLatin1(found->mismatch), false);
    // The table can only give prepare_text a minimum of 2, because its length depends on the kind:
    // 15 tokens for "font" (the word, the kind and 13 style values) and 3 for "text".
    if (found->type == CMD_PREPARE_TEXT) {
        if (line.at(1) == QLatin1String("font") && count != 15)
            return logger()->error(QStringLiteral("prepare_text (font) - Parameters mismatch"), false);
        if (line.at(1) == QLatin1String("text") && count != 3)
            return logger()->error(QStringLiteral("prepare_text (text) - Parameters mismatch"), false);
    }

    // Parameters are kept as strings and converted when the line runs, while lines made by
    // buildFromBoard hold numbers and booleans. The execution methods therefore read both through
    // QVariant conversions.
    QVariantList parameters;
    parameters.reserve(count - 1);
    for (int i = 1; i < count; ++i)
        parameters << line.at(i);
    addCommand(found->type, parameters);
    return true;
}

// Runs the stored lines in order, and that order carries meaning: prepare_text must come before
// the place_text that shows it, and option_adjustment_value after the placement it shifts.
bool KNScript::runScript()
{
    setLogBlock(QStringLiteral("runScript"));
    // Cell rectangles and placement points are both taken at zoom 1, so that lines land on
    // the same spot whatever zoom the editor shows.
    KNScopedSetting zoom(KNSettingsManager::SET_ZOOM, 1.0f);
    // -1 means that no placement line has run yet, 0 that the latest one was skipped and 1 that it
    // put a tile on the board. adjustLastItem relies on this.
    lastPlacement = -1;
    KNTilePicturePreparer::prepareAhead(placedPictures(commands));
    // The board's listeners recount once the script has run, not after each of its lines, and
    // the Item List refreshes each tile whose stock changed once.
    const KNMessageManager::Hold itemsChanged(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
    const KNTilePackageCount::Batch countsChanged(KNRessourceManager::instance()->tileCount());
    // The result of a line is dropped, so one bad line costs only itself and the rest of the board
    // is still built.
    for (const QVariantList& line : qAsConst(commands))
        executeLine(line);
    return true;
}

bool KNScript::executeLine(const QVariantList& line)
{
    switch (at(line, 0).toInt()) {
    case CMD_PLACE:
        return placeOnCell(line);
    case CMD_PLACE_PX:
        return placeAtPoint(line, CMD_PLACE_PX);
    case CMD_PLACE_TEXT:
        return placeAtPoint(line, CMD_PLACE_TEXT);
    case CMD_LOCK_LEVEL:
        return setLevel(line, true);
    case CMD_HIDE_LEVEL:
        return setLevel(line, false);
    case CMD_PREPARE_TEXT:
        prepareText(line);
        return true;
    case CMD_HIDE_SHADOWS:
        // The parameter goes into the visibility setting unchanged: in spite of the command's
        // word, true or "1" shows the shadows and false or "0" hides them. buildFromBoard writes
        // the setting the same way round, so both must change together.
        settings()->setValue(KNSettingsManager::SET_SHADOWSVISIBLE, at(line, 1).toBool());
        return KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, this,
                                                         KNBoard::LEVEL_SHADOWS);
    case CMD_OPTION_ADJUSTMENT_VALUE:
        return adjustLastItem(line);
    default:
        return false;
    }
}

// Needs a loaded package and a board sized for the script, because the line names a cell and not a
// point.
bool KNScript::placeOnCell(const QVariantList& line)
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNTilePackage* package = resources->tilePackage();
    const QString guid = at(line, 1).toString();
    KNTilePackageTile* tile = package->tile(guid);
    // Set before the first early return, so that every way out except a successful placement
    // leaves the line marked as skipped.
    lastPlacement = 0;
    if (!tile)
        return logger()->warning(QStringLiteral("cannot find tile : %1. Line is skipped.").arg(guid), false);
    KNTilePackageTile* second = package->tile(at(line, 2).toString());
    const QString column = at(line, 3).toString();
    const QString row = at(line, 4).toString();

    KNBoard* board = resources->board();
    // With a translation of (2,1), column 3 and row 4 look up cell (5,5). The warnings below quote
    // the column and row as written in the line, not the translated ones.
    KNBoardItem* cell = board->cell(column.toInt() + translation.x(), row.toInt() + translation.y(), false, false);
    if (!cell)
        return logger()->warning(
            QStringLiteral("tile position (%1,%2) is invalid for tile with GUID \"%3\" and name \"%4\". Line is skipped.")
                .arg(column, row, tile->guid(), tile->name()),
            false);

    // Depends on the zoom of 1 that runScript holds; at another zoom the rectangle would not match
    // the unzoomed element size added below.
    QPoint point = cell->zoomedRect().topLeft();
    if (package->gridType() == kHexagonalGrid) {
        const QSize element = package->gridElementSize();
        // The top left corner of a hexagon's rectangle lies outside the hexagon, so the point is
        // moved to the middle. An element of 75 by 65 adds (38,33), as qRound rounds halves up.
        point += QPoint(qRound(element.width() / 2.0), qRound(element.height() / 2.0));
    }
    if (!board->placeTile({tile, second}, point, KNTilePackageTile::angleFlag(at(line, 5).toInt())))
        return logger()->warning(
            QStringLiteral("Cannot place tile in position (%1,%2). GUID is \"%3\" and name \"%4\". Line is skipped.")
                .arg(column, row, tile->guid(), tile->name()),
            false);
    // Must follow a successful placeTile at once, since the item is reached only as the board's
    // last placed one.
    board->lastPlacedItem()->setZOrder(at(line, 6).toInt());
    lastPlacement = 1;
    return true;
}

QPoint KNScript::translatedPoint(const QPoint& point) const
{
    if (translation.isNull())
        return point;
    // A point moves with the cell under it. On squares that is whole cell sizes; on hexagons
    // rows are closer than a cell's height and every other row is shifted by half a cell, so
    // the move depends on the row the point starts in.
    KNBoard* board = KNRessourceManager::instance()->board();
    int row = 0;
    if (KNBoardItem* cell = board->cellAtPoint(point, false)) {
        row = cell->cellPosition().y();
    } else {
        // Off the board no cell can tell the row, so it is worked out from the distance between
        // the tops of two rows.
        const int rowStep = board->cellRect(0, 1).top();
        // Rounds down for negative values too, where plain integer division would round towards
        // zero. With a step of 50, y = 120 gives row 2, y = -1 and y = -50 give row -1, and y =
        // -51 gives row -2. A step of 0 leaves row 0 and avoids a division by zero.
        if (rowStep > 0)
            row = point.y() >= 0 ? point.y() / rowStep : -((-point.y() + rowStep - 1) / rowStep);
    }
    // The move is the distance between the starting row's first cell and that cell after
    // translation. On squares of 60 pixels, a translation of (2,1) moves any point by (120,60).
    const QPoint move = board->cellRect(translation.x(), row + translation.y()).topLeft() - board->cellRect(0, row).topLeft();
    return point + move;
}

// Serves both place_px and place_text. A text line has the same layout, but its two GUID
// parameters are not read and it has no second tile.
bool KNScript::placeAtPoint(const QVariantList& line, int type)
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNTilePackage* package = resources->tilePackage();
    KNTilePackageTile* tile = nullptr;
    KNTilePackageTile* second = nullptr;
    lastPlacement = 0;
    if (type == CMD_PLACE_TEXT) {
        KNTextItemDatabase* texts = resources->textItemDatabase();
        // The same call as in prepareText, which is how the font and text set by earlier
        // prepare_text lines reach the tile placed here.
        tile = texts->prepareTextTile(nullptr, true);
        if (!tile)
            return logger()->warning(QStringLiteral("cannot create text tile. Line is skipped."), false);
        texts->refreshTextTile(tile);
    } else {
        const QString guid = at(line, 1).toString();
        tile = package->tile(guid);
        if (!tile)
            return logger()->warning(QStringLiteral("cannot find tile : %1. Line is skipped.").arg(guid), false);
        second = package->tile(at(line, 2).toString());
    }

    const QPoint point = translatedPoint(QPoint(at(line, 3).toInt(), at(line, 4).toInt()));
    const int angle = at(line, 5).toInt();
    int flag = KNTilePackageTile::angleFlag(angle);
    // An angle of -37 stands for a custom rotation of 37 degrees. The value is stored on the tile,
    // not passed to placeTile, so it has to be set right before each placement; another line with
    // the same tile may have left a different one.
    if (angle < 0) {
        tile->setCustomAngle(-angle);
        flag = KNTilePackageTile::ANGLE_CUSTOM;
    }
    KNBoard* board = resources->board();
    if (!board->placeTile({tile, second}, point, flag))
        return logger()->warning(
            QStringLiteral("Cannot place tile in position (x,y : %1,%2). GUID is \"%3\" and name \"%4\". Line is skipped.")
                .arg(point.x())
                .arg(point.y())
                .arg(tile->guid(), tile->name()),
            false);
    board->lastPlacedItem()->setZOrder(at(line, 6).toInt());
    lastPlacement = 1;
    return true;
}

// A script can only lock or hide levels, never unlock or show them. That is enough because
// fullScriptExecution unlocks and shows all levels before the lines run.
bool KNScript::setLevel(const QVariantList& line, bool lock)
{
    const int level = at(line, 1).toInt();
    if (lock) {
        if (level < 1 || level > kTextLevel)
            return logger()->warning(
                QStringLiteral("command_lock_level : level is invalid : %1. Line is skipped.").arg(level), false);
        settings()->setValue(KNSettingsManager::levelLockedId(level), true);
        return KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, this, level);
    }
    // Hiding accepts level 0, which locking refuses.
    if (level < 0 || level > kTextLevel)
        return logger()->warning(
            QStringLiteral("command_hide_level : level is invalid : %1. Line is skipped.").arg(level), false);
    settings()->setValue(KNSettingsManager::levelVisibleId(level), false);
    return KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, this, level);
}

void KNScript::prepareText(const QVariantList& line)
{
    KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
    KNTilePackageTile* tile = texts->prepareTextTile(nullptr, true);
    KNTextItem* item = tile ? texts->textItem(tile) : nullptr;
    if (!item)
        return;
    const QString kind = at(line, 1).toString().toLower();
    // The length is tested again because a line that came through addCommand has not passed the
    // token counts of addLineFromScript. The style values start at index 2, after the type and the
    // kind.
    if (kind == QLatin1String("font") && line.size() >= 15) {
        item->readStyle(line, 2);
    } else if (kind == QLatin1String("text") && line.size() >= 3) {
        const QString text = line.at(2).toString();
        // A leading slash marks encoded text; anything else is taken literally. Plain text that
        // begins with a slash must therefore go through encodeScriptText first, or "/41" would
        // show as "A".
        item->setText(text.startsWith(QLatin1Char('/')) ? decodeText(text) : text);
    }
}

bool KNScript::adjustLastItem(const QVariantList& line)
{
    // The offset belongs to the item of the placement line just before it; when that line
    // was skipped, the board's last item is another tile.
    if (lastPlacement == 0)
        return logger()->warning(
            tr("option_adjustment_value : the placement before it was skipped. Line is skipped."), false);
    // With no placement line run so far, this is whatever item the board placed last. An empty
    // result is not an error and the line still answers true.
    KNBoardItem* item = KNRessourceManager::instance()->board()->lastPlacedItem();
    if (item)
        item->setOffset(QPoint(at(line, 1).toInt(), at(line, 2).toInt()));
    return true;
}

bool KNScript::buildFromBoard()
{
    KNRessourceManager::instance()->board()->toScript(this);
    KNSettingsManager* store = settings();
    // Only locked levels, and below only hidden ones, need a line, since the script is replayed on
    // a board whose levels are all unlocked and visible.
    for (int level = 1; level <= 9; ++level) {
        if (store->value(KNSettingsManager::levelLockedId(level)).toBool())
            addCommand(CMD_LOCK_LEVEL, {level});
    }
    for (int level = 0; level <= 9; ++level) {
        if (!store->value(KNSettingsManager::levelVisibleId(level)).toBool())
            addCommand(CMD_HIDE_LEVEL, {level});
    }
    // Always written, whichever way the setting stands, because the reset of the levels before a
    // replay is no substitute for the shadows' own value.
    addCommand(CMD_HIDE_SHADOWS, {store->value(KNSettingsManager::SET_SHADOWSVISIBLE).toBool()});
    return true;
}

// Records which package stopped the load, by game name or by GUID when it has none, for
// refusedPackage() and refusedAddOn(). A package counts as an add-on when it is not the very
// object set as the script's package information.
bool KNScript::refused(const KNTilePackageInformation* package, const QString& logText)
{
    m_refusedPackage = package->gameName().isEmpty() ? package->guid() : package->gameName();
    m_refusedAddOn = package != m_packageInformation;
    return logger()->error(logText, false);
}

QString KNScript::missingPackage() const
{
    return m_missingPackage;
}

QString KNScript::refusedPackage() const
{
    return m_refusedPackage;
}

bool KNScript::refusedAddOn() const
{
    return m_refusedAddOn;
}

QString KNScript::loadFailure() const
{
    return m_loadFailure;
}

// Replaces the loaded package and board with what the script describes: game, add-ons,
// cross-overs, report, then the command lines. True means that the package loaded and the lines
// were run, not that each line succeeded.
bool KNScript::fullScriptExecution(bool clearLog)
{
    setLogBlock(QStringLiteral("fullScriptExecution"));
    // Tested before anything is dropped, so this failure leaves the current package loaded.
    // Failures further down come after clearPackage and cannot bring it back.
    if (!m_packageInformation)
        return logger()->error(tr("cannot execute package, package is invalid or absent."), false);

    KNRessourceManager* resources = KNRessourceManager::instance();
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    KNPackageLoader loader;
    loader.clearPackage();
    KNTilePackage* package = resources->tilePackage();
    // Has to be set before loadMainPackage; without such a file the package's own path is left
    // alone.
    if (QFile::exists(m_preScriptPath))
        package->setPreScriptPath(m_preScriptPath);

    if (!loader.loadMainPackage(m_packageInformation->guid(), package))
        return refused(m_packageInformation,
                       QStringLiteral("cannot load package : \"%1\".").arg(m_packageInformation->fileName()));
    for (KNTilePackageInformation* addOn : qAsConst(m_addOnPackages)) {
        if (!loader.addAddOn(addOn->guid(), package))
            return refused(addOn, QStringLiteral("cannot add package : \"%1\".").arg(addOn->fileName()));
    }
    for (const KNXOverPackage* crossOver : qAsConst(m_crossOvers))
        package->addXOver(*crossOver);
    package->setVariables(*m_extraTileCounts);
    // Finalisation judges the game and its add-ons together: the game is named.
    if (!loader.finishLoading())
        return refused(m_packageInformation,
                       QStringLiteral("cannot load package : \"%1\".").arg(m_packageInformation->fileName()));

    if (KNTilePackageReportEditor* report = package->reportEditor()) {
        // Fragments are rebuilt from their stores before the instances are restored, and a store
        // that yields no fragment is left out of the list.
        QStringList pending;
        for (KNValueStore* store : qAsConst(createdFragments)) {
            if (KNImageFragment* fragment = buildImageFragment(store))
                pending << fragment->internalGuid();
        }
        report->setPendingFragments(pending);
        // Below file version 4 the values are restored directly and page items without an owner
        // are assigned afterwards. From version 4 on, the instances are rebuilt first, then
        // receive their values, and are then linked to their parents.
        if (m_saveFileVersion < 4) {
            report->restoreInstanceValues(m_reportValues);
            report->assignOrphanPageItems();
        } else {
            report->restoreInstances(instanceStores);
            // Emptied without deleting, as the stores have been handed to the report editor; left
            // in the list, they would be deleted by the next clear().
            instanceStores.clear();
            report->restoreInstanceValues(m_reportValues);
            // Stopping here leaves the package loaded but the board neither resized nor filled,
            // and refusedPackage() is not updated.
            if (!report->linkParentInstances())
                return logger()->error(tr("error while linking instances!"), false);
            report->applyCurrentInstance();
        }
        report->linkInstances();
        if (!m_templateValues->isEmpty()) {
            KNReportTemplate* reportTemplate = report->reportTemplate();
            reportTemplate->applyConfigurationNamed(m_templateValues->value(QStringLiteral("current_configuration")).toString());
            reportTemplate->setOrder(m_templateValues->value(QStringLiteral("template_order")).toStringList());
        }
    }

    // A clean start for the levels, because the lines below only add locks and hide levels;
    // settings from the previous project would otherwise remain.
    settings()->setAllLevelsLocked(false);
    settings()->setAllLevelsVisible(true);
    bus->sendMessage(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, this);
    // Must precede runScript, whose placement lines look up cells on the board.
    resources->board()->setSize(m_boardSize);

    logger()->setBlock(kBlock, QStringList{QStringLiteral("fullScriptExecution")}, true);
    // Drops the messages of the loading phase so that the log holds those of the command lines.
    // The failures above return earlier and keep their messages.
    if (clearLog)
        KNLogManager::instance()->clear();
    runScript();
    bus->sendMessage(KNMessageManager::MSG_BOARD_CHANGED, this);
    bus->sendMessage(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS, this);
    return true;
}
