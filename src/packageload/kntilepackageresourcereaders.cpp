// Section readers of KNTilePackage for resources (pictures and fonts of the package folder)
// and complex borders.

#include "kntilepackage.h"

#include "kncomplexborder.h"
#include "kncomplexborderside.h"
#include "knlogger.h"
#include "knpackage.h"
#include "knplatform.h"
#include "knreaderblock.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageinformation.h"
#include "kntilepackagesettings.h"
#include "knutils.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QMargins>
#include <QPixmap>

namespace {

const QString kInternalPrefix = QStringLiteral("{INTERNAL}");
// The largest real fonts (full CJK sets) stay far below this; the font database reads the
// whole file into memory.
const qint64 kMaximumFontFileSize = 64 * 1024 * 1024;

// Empty when the package has no information record. The callers take that as "no folder":
// checkPictureFile() answers NotAFile, preload() finds nothing to load and a "@font" key gets the
// missing-resource warning.
QString packageFolder(const KNTilePackage* package)
{
    const KNTilePackageInformation* information = package->information();
    return information ? information->depotPath() : QString();
}

// A file of the package as messages name it: a packed package's unpack folder is temporary.
QString shownFile(const KNTilePackage* package, const QString& path)
{
    return KNPackage::shownFile(package->information(), path);
}

// What a picture reference names on disk, checked before the picture is decoded.
enum class PictureFile { NotAFile, Refused, Fits, TooLarge };

// "@" and "{INTERNAL}" references name files of the package folder (built-in ":/" pictures
// are ours). A refused name is logged by the join; a picture past the size caps is logged.
PictureFile checkPictureFile(const KNTilePackage* package, const QString& reference)
{
    const QString folder = packageFolder(package);
    QString name;
    // Both prefixes are cut off, so "@board.png" and "{INTERNAL}board.png" both give "board.png".
    // Any other reference, such as a bare "board.png", leaves the name empty and ends as NotAFile.
    if (reference.startsWith(QLatin1Char('@')))
        name = reference.mid(1);
    else if (reference.startsWith(kInternalPrefix))
        name = reference.mid(kInternalPrefix.size());
    // NotAFile is not a failure: the callers still hand such a reference to resolveBitmap(). Only
    // Refused and TooLarge keep a picture from being resolved.
    if (name.isEmpty() || name.startsWith(QLatin1String(":/")) || folder.isEmpty())
        return PictureFile::NotAFile;
    const QString path = KNPlatform::safeJoin(folder, name);
    if (path.isEmpty())
        return PictureFile::Refused;
    // size() asks for the dimensions without decoding the pixels. It is invalid for a missing file
    // or a format that does not tell them; such a file counts as Fits, and the caller learns from
    // resolveBitmap() whether the picture is usable.
    const QSize size = QImageReader(path).size();
    if (size.isValid() && !KNUtils::checkPictureSize(size, KNUtils::tr("Picture \"%1\"").arg(shownFile(package, path))))
        return PictureFile::TooLarge;
    return PictureFile::Fits;
}

// Registers a font file with the application; a file that can't be read as a font is only
// a warning.
void addFont(const KNTilePackage* package, const QString& path, const QString& key, KNTilePackageSettings* group,
             KNLogger* logger)
{
    // Has to come before the font database sees the file. The limit itself still passes: 67108864
    // bytes are accepted, 67108865 are not.
    if (QFileInfo(path).size() > kMaximumFontFileSize) {
        logger->warning(KNTilePackage::tr("The font \"%1\" is larger than %2 bytes.").arg(shownFile(package, path)).arg(kMaximumFontFileSize));
        logger->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
        return;
    }
    // addApplicationFont() returns -1 when the file could not be loaded. There is no result to
    // hand back, so the callers go on with the next file or key either way.
    if (QFontDatabase::addApplicationFont(path) == -1)
        logger->report(KNLogger::RC_DEFINE_TAG_ONLY, QStringLiteral("The font \"") + shownFile(package, path) + QStringLiteral("\" can't be loaded"),
                       group);
}

// The "automatic_preload" key: the pictures and fonts lying directly in the package folder.
// False when a picture can't be loaded.
bool preload(KNTilePackage* package, KNTilePackageSettings* group, const QString& key, KNLogger* logger)
{
    const QStringList items = group->listValue(key);
    if (items.size() != 2)
        return logger->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group, false);
    // The first value switches pictures, the second fonts: "true, false" loads the pictures and
    // leaves the fonts alone. Both are checked before any file is touched, so "true, maybe" loads
    // nothing, warns and lets the section go on.
    bool wanted[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const QString item = items.at(i).trimmed().toLower();
        if (item != QLatin1String("true") && item != QLatin1String("false")) {
            logger->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            return true;
        }
        wanted[i] = item == QLatin1String("true");
    }
    const bool pictures = wanted[0];
    const bool fonts = wanted[1];

    const QString folder = packageFolder(package);
    const QStringList files = folder.isEmpty() ? QStringList() : listFiles(folder, false, false);
    for (const QString& path : files) {
        const QFileInfo file(path);
        const QString suffix = file.completeSuffix().toLower();
        if (pictures && (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("bmp"))) {
            // Written as a reference, so that the size check and resolveBitmap() treat a file
            // found here like one named by an "@int_picture" key.
            const QString reference = QLatin1Char('@') + file.fileName();
            const PictureFile checked = checkPictureFile(package, reference);
            if (checked == PictureFile::TooLarge) {
                logger->report(KNLogger::RC_OUT_OF_RANGE, shownFile(package, path), group);
                quoteSourceLine(group, key);
                return false;
            }
            // The order matters: a refused name must not reach resolveBitmap(), and "||" stops
            // before the call. Unlike a missing font below, a picture that fails ends the preload,
            // and readRessources() fails with it.
            if (checked == PictureFile::Refused || !package->resolveBitmap(reference, false, nullptr)) {
                logger->report(KNLogger::RC_RESSOURCE_NULL_WARNING, shownFile(package, path), group);
                quoteSourceLine(group, key);
                return false;
            }
        } else if (fonts && (suffix == QLatin1String("otf") || suffix == QLatin1String("ttf"))) {
            // A listed entry can be gone by now, or be a link whose target is missing. Only this
            // font is skipped; the rest of the folder is still read.
            if (!file.exists()) {
                logger->report(KNLogger::RC_RESSOURCE_NULL_WARNING, shownFile(package, path), group);
                continue;
            }
            addFont(package, path, key, group, logger);
        }
    }
    return true;
}

// One side of a "@margin_fill" key: side, content kind, picture, fill mode. A bad line is a
// warning that loses the side; only a picture past the size caps fails the group.
bool readMarginFill(KNTilePackage* package, KNTilePackageSettings* group, const QString& key, KNComplexBorder* record,
                    KNLogger* logger)
{
    const QStringList items = group->listValue(key);
    if (items.size() != 4)
        return logger->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group, true);
    // 0 stands for a side name that was not recognised. Side and content kind are tested before
    // the picture is looked at, so a misspelt line costs no picture loading.
    const int side = complexBorderSide(items.at(0).trimmed());
    if (side == 0 || !isContentPixmapKey(items.at(1).trimmed()))
        return logger->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group, true);

    const QString reference = items.at(2).trimmed();
    const PictureFile checked = checkPictureFile(package, reference);
    if (checked == PictureFile::TooLarge)
        return logger->report(KNLogger::RC_OUT_OF_RANGE, key, group, false);
    KNTilePackageBitmap* bitmap =
        checked == PictureFile::Refused ? nullptr : package->resolveBitmap(reference, false, nullptr);
    // The side is built from the pixmap, so a bitmap without one is as useless here as no bitmap.
    if (!bitmap || !bitmap->pixmap())
        return logger->report(KNLogger::RC_RESSOURCE_NULL_WARNING, key, group, true);
    if (!isRepeatCenterKey(items.at(3).trimmed()))
        return logger->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group, true);

    // The content kind and fill mode of the key only had to pass their tests and are not stored: a
    // side read here always gets CONTENT_PIXMAP and REPEAT_CENTER.
    record->setSide(side, new KNComplexBorderSide(QVariant::fromValue(bitmap->pixmap()), KNComplexBorderSide::CONTENT_PIXMAP,
                                                  KNComplexBorderSide::REPEAT_CENTER));
    return true;
}

// Reads the keys of one "@complex_border" group into the record; false when the group fails.
bool readComplexBorderKeys(KNTilePackage* package, KNTilePackageSettings* group, KNComplexBorder* record)
{
    KNLogger* logger = setReaderBlock(QStringLiteral("[Complex border]"), group);
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        // Lower case serves the comparisons only; the value lookups and the log messages use the
        // key as it is written.
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            const QString guid = group->stringValue(key);
            if (!package->checkGuid(guid)) {
                quoteSourceLine(group, key);
                return false;
            }
            if (package->complexBorder(guid))
                return logger->report(KNLogger::RC_DUPLICATE_GUID, key, group, false);
            record->setGuid(guid);
        } else if (name == QLatin1String("margins")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 4)
                return logger->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group, false);
            // toInt() turns text that is not a number into 0, so "10, x, 10, 10" is read as left
            // 10, top 0, right 10, bottom 10. Whether the values are acceptable is left to
            // setMargins().
            const QMargins margins(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt(),
                                   items.at(2).trimmed().toInt(), items.at(3).trimmed().toInt());
            if (!record->setMargins(margins))
                return logger->report(KNLogger::RC_OUT_OF_RANGE, key, group, false);
        } else if (name == QLatin1String("fill_color")) {
            QStringList items = group->listValue(key);
            if (items.size() != 3 && items.size() != 4)
                return logger->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group, false);
            // Makes alpha optional: "200,100,50" becomes four items with an opaque alpha of 255,
            // while "200,100,50,128" becomes five, of which only the first four are read.
            items << QStringLiteral("255");
            record->setFillColor(QColor(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt(),
                                        items.at(2).trimmed().toInt(), items.at(3).trimmed().toInt()));
        } else if (name.endsWith(QLatin1String("@margin_fill"))) {
            // The source converter puts its nine-digit counter before repeatable keys, as in
            // "000000042@margin_fill", so that several can stand in one group. That is why only
            // the end of the name is compared.
            if (!readMarginFill(package, group, key, record, logger))
                return false;
        }
    }
    // Can be tested only after the loop, since the guid may stand anywhere among the keys.
    // readComplexBorder() files the record under it, so a border without one can't be kept.
    if (record->guid().isEmpty())
        return logger->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), group, false);
    return true;
}

} // namespace

// Walks the keys in the order childKeys() gives and ignores names it does not know. A missing
// picture or font named by its own key is only a warning; the section fails when preload() fails
// or when a picture is past the size caps.
bool KNTilePackage::readRessources(KNTilePackageSettings* group)
{
    KNLogger* logger = setReaderBlock(QStringLiteral("[Ressources]"), group);
    const QString folder = packageFolder(this);
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("automatic_preload")) {
            if (!preload(this, group, key, logger))
                return false;
        } else if (name.endsWith(QLatin1String("@int_picture"))) {
            const QString reference = group->stringValue(key);
            const PictureFile checked = checkPictureFile(this, reference);
            if (checked == PictureFile::TooLarge)
                return logger->report(KNLogger::RC_OUT_OF_RANGE, key, group, false);
            // The returned bitmap is not kept here; the call matters for the loading it does and
            // for the null that tells of a missing picture.
            if (checked == PictureFile::Refused || !resolveBitmap(reference, false, nullptr))
                logger->report(KNLogger::RC_RESSOURCE_NULL_WARNING, key, group);
        } else if (name.endsWith(QLatin1String("@font"))) {
            // Fonts are looked for in the package folder only.
            const QString path = folder.isEmpty() ? QString() : KNPlatform::safeJoin(folder, group->stringValue(key));
            // isFile() is false for a folder as well as for a missing file, so both end in the
            // same warning.
            if (path.isEmpty() || !QFileInfo(path).isFile())
                logger->report(KNLogger::RC_RESSOURCE_NULL_WARNING, key, group);
            else
                addFont(this, path, key, group, logger);
        }
    }
    return true;
}

// The new record belongs to this function until it is inserted, so a failed group has to delete
// it. It goes into complexBorders only after all its keys were accepted, which keeps half-read
// borders from being found by guid.
bool KNTilePackage::readComplexBorder(KNTilePackageSettings* group)
{
    auto* record = new KNComplexBorder;
    if (!readComplexBorderKeys(this, group, record)) {
        delete record;
        return false;
    }
    complexBorders.insert(record->guid(), record);
    return true;
}
