/*
 * Writes ini sections to a file through a text stream, from open until close. The section writers
 * first pass outside values through acceptsValues, then hand complete sections to writeLines. Both
 * writeLine and writeLines do nothing without a stream, so write errors are not reported line by
 * line: close checks for them once, at the end.
 */
#include "kncontentwriter.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTime>

namespace {

const int kFirstBackTileLevel = 1;
const int kLastBackTileLevel = 9;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

KNContentWriter::~KNContentWriter()
{
    delete stream;
    delete file;
}

bool KNContentWriter::open(const QString& newPath)
{
    // The stream goes first because its destructor still flushes into the file. Reopening this way
    // skips the error check in close, so call close before opening another path.
    delete stream;
    stream = nullptr;
    delete file;
    file = nullptr;

    path = newPath;
    auto* output = new QFile(path);
    if (!output->open(QIODevice::WriteOnly)) {
        delete output;
        return false;
    }
    // The member is set only once the file is open. After a failed open both pointers stay null
    // and writes are ignored, though fileName already gives the new path.
    file = output;
    // The source converter reads UTF-8, which is QTextStream's default.
    stream = new QTextStream(file);
    return true;
}

bool KNContentWriter::close()
{
    // Nothing is open, either because open failed or because close has already run, so there is no
    // write to report on.
    if (!stream)
        return true;
    // The stream buffers text, so a full disk may show only when the last part is pushed out. The
    // status is therefore read after the flush.
    stream->flush();
    const bool written = stream->status() == QTextStream::Ok && file->error() == QFileDevice::NoError;
    // The reason is taken before the file is closed, since closing can reset its error.
    const QString reason = written ? QString() : KNSafeSave::writeFailure(*file);
    file->close();
    delete stream;
    stream = nullptr;
    if (!written)
        return KNRessourceManager::instance()->logger()->error(
            KNTilePackage::tr("cannot write the generated content file (\"%1\"): %2.").arg(path, reason), false);
    return true;
}

QString KNContentWriter::fileName() const
{
    return path;
}

void KNContentWriter::writeLine(const QString& text)
{
    if (stream)
        *stream << '\n' << text << '\n';
}

bool KNContentWriter::acceptsValues(const QString& section, const QStringList& values) const
{
    for (const QString& value : values) {
        // A carriage return counts as a line break too. The message shows both as visible escapes,
        // so the log entry stays on one line.
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            return KNRessourceManager::instance()->logger()->error(
                KNTilePackage::tr("Generated %1 refused: the value \"%2\" holds a line break.")
                    .arg(section, QString(value).replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                      .replace(QLatin1Char('\n'), QLatin1String("\\n"))),
                false);
    }
    return true;
}

void KNContentWriter::writeLines(const QStringList& lines)
{
    if (!stream)
        return;
    for (const QString& line : lines)
        *stream << line << '\n';
}

bool KNContentWriter::writeChain(const QString& tileGuid, const QString& chainedGuids, const QString& values)
{
    // The values are checked together before the first line goes out, so a refused section leaves
    // nothing behind. A true result means that the values were accepted; whether they reached the
    // disk is known after close.
    if (!acceptsValues(QStringLiteral("chain"), {tileGuid, chainedGuids, values}))
        return false;
    // The guid fields are put in quotes, but values is written bare. The closing empty string
    // leaves a blank line before the next section.
    writeLines({QStringLiteral("[chain]"), QStringLiteral("tile_guid=") + quoted(tileGuid),
                QStringLiteral("chained_tiles_guid=") + quoted(chainedGuids), QStringLiteral("values=") + values,
                QString()});
    return true;
}

bool KNContentWriter::writeComponentChain(const QString& tileGuid, const QString& chainedGuids)
{
    if (!acceptsValues(QStringLiteral("chain"), {tileGuid, chainedGuids}))
        return false;
    writeLines({QStringLiteral("[chain]"), QStringLiteral("tile_guid=") + quoted(tileGuid),
                QStringLiteral("chained_tiles_guid=") + quoted(chainedGuids), QStringLiteral("chain_type=component"),
                QString()});
    return true;
}

bool KNContentWriter::writeOptionTile(const QString& guid, const QString& option)
{
    if (!acceptsValues(QStringLiteral("option tile"), {guid, option}))
        return false;
    // One guid fills guid_base, option_guid and from_guid; the option alone goes into from_option.
    writeLines({QStringLiteral("[tile]"), QStringLiteral("guid_base=") + quoted(guid),
                QStringLiteral("option_guid=") + quoted(guid), QStringLiteral("from_guid=") + quoted(guid),
                QStringLiteral("from_option=") + quoted(option), QString()});
    return true;
}

// Writes one tile section for each level from 1 to 9, with a global_reset section before the first
// and another after the last.
void KNContentWriter::writeBackTiles()
{
    const QStringList reset = {QStringLiteral("[tile]"), QStringLiteral("tile_type=global_reset"), QString()};
    // Read once before the loop, so the nine levels agree. When the setting is off, each section
    // gets displayable=false together with usable=true; when it is on, neither line is written.
    const bool displayable =
        KNSettingsManager::instance()->value(KNSettingsManager::SET_GLOBALRESETDISPLAYABLE).toBool();

    writeLines(reset);
    for (int level = kFirstBackTileLevel; level <= kLastBackTileLevel; ++level) {
        QStringList lines = {QStringLiteral("[tile]"),
                             QStringLiteral("auto_type=velmora_generated"),
                             QStringLiteral("name=\"Back tiles, level %1\"").arg(level),
                             QStringLiteral("guid=\"{VLM}back_cards_level_%1\"").arg(level),
                             QStringLiteral("level=%1").arg(level),
                             QStringLiteral("bitmap_guid=\"{INTERNAL}:/Korvane/borders\""),
                             QStringLiteral("tile_size=1,1"),
                             QStringLiteral("count=0")};
        if (!displayable)
            lines << QStringLiteral("displayable=false") << QStringLiteral("usable=true");
        lines << QString();
        writeLines(lines);
    }
    writeLines(reset);
}

QString generatedGuid()
{
    // The upper bound of bounded is exclusive, hence 998 as the highest number. At 14:05:09 with 7
    // drawn the guid is "{VLM}140509007"; the padding keeps nine digits after the prefix.
    return QStringLiteral("{VLM}%1%2")
        .arg(QTime::currentTime().toString(QStringLiteral("HHmmss")))
        .arg(QRandomGenerator::global()->bounded(999), 3, 10, QLatin1Char('0'));
}
