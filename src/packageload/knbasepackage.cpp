/*
 * Writes the starting ini files of a package as plain text put together in memory. setPictureFiles
 * must come before createPackageFiles, since the bitmap sections come from the stored names; the
 * description comes from the settings store instead. Each writer builds its whole text first and
 * passes it to writeFile, which saves it as UTF-8 and logs a failure.
 */
#include "knbasepackage.h"

#include "knlogger.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

void KNBasePackage::setPictureFiles(const QStringList& files)
{
    // The pictures are copied beside the ini files, so only their bare names belong there.
    pictureFiles.clear();
    for (const QString& file : files) {
        // Takes what follows the last slash of either kind: in "pics/a.png" the slash is at 4, so
        // the name starts at 5. With no slash both searches give -1 and the whole text is kept. A
        // path ending in a slash leaves nothing and is dropped below.
        const QString name = file.mid(qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))) + 1);
        if (!name.isEmpty())
            pictureFiles.append(name);
    }
}

bool KNBasePackage::createPackageFiles(const QString& folder)
{
    return writeContent1(folder) && writeDescription(folder) && writeContent100(folder);
}

bool KNBasePackage::writeContent1(const QString& folder)
{
    QString text;
    if (pictureFiles.isEmpty())
        text += QStringLiteral("#[bitmap]\n");
    for (int i = 0; i < pictureFiles.size(); ++i) {
        text += QStringLiteral("[bitmap]\n");
        text += QStringLiteral("filename=\"%1\"\n").arg(pictureFiles.at(i));
        // The number is the place in the list, counted from 1, so a file name listed twice still
        // gets two different guids.
        text += QStringLiteral("guid=\"AutoBitmap%1\"\n").arg(i + 1);
        text += QStringLiteral("\n");
    }
    // These lines are all empty or start with #, so they add no tile or chain until someone fills
    // them in.
    text += QStringLiteral("#[tile]\n"
                           "\n"
                           "#[chain]\n"
                           "#tile_guid=\n"
                           "#chained_tiles_guid=\n"
                           "#values=\n"
                           "#chain_type=heads_tails\n");
    return writeFile(folder, QStringLiteral("content_1.ini"), text);
}

bool KNBasePackage::writeDescription(const QString& folder)
{
    // Key names are read by the package loader and must never be translated.
    const KNSettingsManager* settings = KNSettingsManager::instance();
    auto text = [settings](int id) { return settings->value(id).toString(); };
    // Goes through toInt, so a text that is no number is written as 0.
    auto number = [settings](int id) { return QString::number(settings->value(id).toInt()); };

    QString content;
    content += QStringLiteral("[package]\n");
    content += QStringLiteral("game_name=\"") + text(KNSettingsManager::SET_GAME_NAME) + QStringLiteral("\"\n");
    content += QStringLiteral("author=\"") + text(KNSettingsManager::SET_AUTHOR_NAME) + QStringLiteral("\"\n");
    content += QStringLiteral("version=\"") + text(KNSettingsManager::SET_PACKAGE_VERSION) + QStringLiteral("\"\n");
    // The guid is made from the current time, so writing the description again gives the package a
    // new one.
    content += QStringLiteral("guid = \"") + makeGuid(text(KNSettingsManager::SET_BASE_GUID)) + QStringLiteral("\"\n");
    content += QStringLiteral("\n[config]\n");
    // Only the value 2 gives a hexagonal grid; anything else, an unset value included, is written
    // as square.
    content += QStringLiteral("grid_type=")
        + (settings->value(KNSettingsManager::SET_GRID_SIZE_TYPE).toInt() == 2 ? QStringLiteral("hex1")
                                                                                : QStringLiteral("square"))
        + QStringLiteral("\n");
    content += QStringLiteral("grid_element_size=") + number(KNSettingsManager::SET_GRID_SIZE_WIDTH) + QStringLiteral(",")
        + number(KNSettingsManager::SET_GRID_SIZE_HEIGHT) + QStringLiteral("\n");
    content += QStringLiteral("\n[default_script]\n");
    content += QStringLiteral("guid=\"DEFLAYOUT\"\n");
    content += QStringLiteral("name=\"Default config\"\n");
    content += QStringLiteral("board_size = ") + number(KNSettingsManager::SET_DS_BOARD_SIZE_WIDTH) + QStringLiteral(",")
        + number(KNSettingsManager::SET_DS_BOARD_SIZE_HEIGHT);
    return writeFile(folder, QStringLiteral("description.ini"), content);
}

bool KNBasePackage::writeContent100(const QString& folder)
{
    // A node group needs a guid and a name to load, so the section is left as a template
    // like the bitmap one of a package without pictures: the package must load as written.
    return writeFile(folder, QStringLiteral("content_100.ini"), QStringLiteral("#[node]\n"));
}

QString KNBasePackage::makeGuid(const QString& base)
{
    // The clock is read once, so the day and the milliseconds belong to the same moment even
    // around midnight.
    return makeGuid(base, QDateTime::currentDateTime());
}

QString KNBasePackage::makeGuid(const QString& base, const QDateTime& when)
{
    const QDate date = when.date();
    // With base "AB", one minute after midnight on a Tuesday that is day 65 of a year ending in
    // 24, the parts are 24, 60000, 65 and Tue: "AB246000065Tue". The C locale keeps the day name
    // the same whatever the user's language. The same base within the same millisecond gives the
    // same guid.
    return base + QLocale::c().toString(date, QStringLiteral("yy"))
        + QString::number(when.time().msecsSinceStartOfDay()) + QString::number(date.dayOfYear())
        + QLocale::c().toString(date, QStringLiteral("ddd"));
}

bool KNBasePackage::writeFile(const QString& folder, const QString& name, const QString& content)
{
    const QString path = QDir(folder).filePath(name);
    QString reason;
    // Path and reason go into one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!KNSafeSave::writeFile(path, content.toUtf8(), &reason))
        return KNLogger().error(tr("Cannot write the package file %1: %2").arg(path, reason), false);
    return true;
}
