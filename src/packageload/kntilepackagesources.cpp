// The source converter of KNTilePackage: merges the ini files of a package into the one
// numbered source that the package readers walk.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "kntilepackagesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

const int kLastContentFile = 999;
// Packages are authored by hand; these bounds are far above any real package and keep a
// broken or hostile folder from exhausting memory or the nine digits of the counter.
const qint64 kMaximumSourceFileSize = 64 * 1024 * 1024;
const qint64 kMaximumSourcesSize = 256 * 1024 * 1024;
const int kMaximumSourceLines = 2000000;
// Small enough to stay off the allocator's large-block path for the usual few-kilobyte file.
const qint64 kReadChunk = 64 * 1024;

// Headers written as the counter, "@" and their name.
const char* const kNumberedHeaders[] = {
    "asset_creator", "outline", "drop_cap", "textmishmash", "report_database", "template_rule", "report_page",
    "template_configuration", "report_layout", "section", "bloc", "floating_bloc", "editor", "complex_border",
    "translation", "ui_translation", "category_translation", "template_entry", "instances_configuration",
    "report_model", "text_editor", "ressources", "dataset", "defines", "layout", "mask", "template", "node",
    "drawing", "loop", "tile", "chain", "option", "bitmap", "composition", "script", "border", "package_option"};

// Headers that become another section with a line of their own; "%1" marks the file path.
struct SpecialHeader
{
    const char* header;
    const char* section;
    const char* extraLine;
};

const SpecialHeader kSpecialHeaders[] = {
    {"[conditions]", "conditions", "file=%1"},
    {"[end_conditions]", "end_conditions", "file=%1"},
    {"[end_loop]", "loop", "auto_type=end_loop"},
    {"[global_tile]", "tile", "tile_type=global"},
    {"[global_tile_reset]", "tile", "tile_type=global_reset"},
    {"[default_script]", "script", "default=true"},
};

// Keys that may be written several times in one section, in the order they are tested.
const char* const kRepeatableKeys[] = {
    "creator_option", "dataset", "rule_action", "instance_vis", "image_fragment", "fragment_rotation",
    "fragment_mirroring", "font", "int_picture", "margin_fill", "ed_category", "pre_content", "post_content",
    "content", "ui_name", "ui_labels", "ui_category", "db_entry", "bullet", "data", "www_link", "condition",
    "auto_chain", "tile_ln", "layer", "pck_option"};

const QString kLineEnd = QStringLiteral("\r\n");

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// The state of one conversion: the output, the running counter and the bounds spent.
class SourceConverter
{
public:
    SourceConverter(KNSafeSave* output, KNSourceLineIndex* index)
        : output(output)
        , index(index)
    {
    }

    bool convertFile(const QString& path);

private:
    bool readSource(const QString& path, QString* text);
    QString nextNumber() { return QStringLiteral("%1").arg(counter++, 9, 10, QLatin1Char('0')); }
    QString headerText(const QString& header, const QString& path);

    KNSafeSave* output;
    KNSourceLineIndex* index;
    qint32 counter = 1;
    qint64 bytesRead = 0;
    int linesRead = 0;
};

bool SourceConverter::readSource(const QString& path, QString* text)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return logger()->error(QStringLiteral("cannot source ini file (\"") + path + QStringLiteral("\"."), false);

    const QString name = QFileInfo(path).fileName();
    // Read in chunks: the size of a device or a growing file says nothing reliable. The
    // chunks go straight into the text read so far rather than into an array of their own.
    QByteArray data;
    while (true) {
        const qsizetype used = data.size();
        data.resize(used + kReadChunk);
        const qint64 read = source.read(data.data() + used, kReadChunk);
        data.resize(used + std::max<qint64>(read, 0));
        if (read <= 0)
            break;
        if (data.size() > kMaximumSourceFileSize)
            return logger()->report(KNLogger::RC_OUT_OF_RANGE,
                                    KNTilePackage::tr("\"%1\" is larger than %2 MiB").arg(name).arg(kMaximumSourceFileSize >> 20),
                                    nullptr, false);
    }
    if (source.error() != QFileDevice::NoError)
        return logger()->error(QStringLiteral("cannot source ini file (\"") + path + QStringLiteral("\"."), false);

    bytesRead += data.size();
    if (bytesRead > kMaximumSourcesSize)
        return logger()->report(KNLogger::RC_OUT_OF_RANGE,
                                KNTilePackage::tr("package sources larger than %1 MiB").arg(kMaximumSourcesSize >> 20),
                                nullptr, false);

    // UTF-8 unless a byte-order mark says otherwise; the decoder drops the mark.
    QStringDecoder decoder(QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8));
    *text = decoder(data);
    return true;
}

QString SourceConverter::headerText(const QString& header, const QString& path)
{
    for (const SpecialHeader& special : kSpecialHeaders) {
        if (header == QLatin1String(special.header))
            return QLatin1Char('[') + nextNumber() + QLatin1Char('@') + QLatin1String(special.section)
                   + QStringLiteral("]\r\n") + QString::fromLatin1(special.extraLine).replace(QLatin1String("%1"), path)
                   + kLineEnd;
    }
    if (header.startsWith(QLatin1Char('[')) && header.endsWith(QLatin1Char(']'))) {
        const QString name = header.mid(1, header.size() - 2);
        for (const char* numbered : kNumberedHeaders) {
            if (name == QLatin1String(numbered))
                return QLatin1Char('[') + nextNumber() + QLatin1Char('@') + name + QStringLiteral("]\r\n");
        }
    }
    return header + kLineEnd;
}

bool SourceConverter::convertFile(const QString& path)
{
    QString text;
    if (!readSource(path, &text))
        return false;

    const QString name = QFileInfo(path).fileName();
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line rather than starting an empty one.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    linesRead += lines.size();
    if (linesRead > kMaximumSourceLines)
        return logger()->report(KNLogger::RC_OUT_OF_RANGE,
                                KNTilePackage::tr("package sources longer than %1 lines").arg(kMaximumSourceLines),
                                nullptr, false);

    QString converted;
    int lineNumber = 0;
    int headerLine = 0;
    for (QString& raw : lines) {
        ++lineNumber;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString simplified = raw.simplified();
        if (simplified.startsWith(QLatin1Char('#')))
            continue;

        if (simplified.startsWith(QLatin1Char('['))) {
            // The ini reader gives such a header a name no reader knows: its keys are lost.
            if (!simplified.endsWith(QLatin1Char(']')))
                logger()->warning(KNTilePackage::tr("\"%1\", line %2 : the section header \"%3\" does not end with \"]\", "
                                                 "the section is ignored.")
                                      .arg(name)
                                      .arg(lineNumber)
                                      .arg(simplified));
            headerLine = lineNumber;
            converted += headerText(simplified.toLower(), path);
            converted += QStringLiteral("file_location=\"") + name + QStringLiteral("\",")
                         + QString::number(lineNumber) + kLineEnd;
            continue;
        }

        QString key;
        QString rest;
        QString indexKey;
        for (const char* prefix : kRepeatableKeys) {
            const QLatin1String repeatable(prefix);
            if (simplified.startsWith(repeatable)) {
                key = nextNumber() + QLatin1Char('@') + repeatable;
                rest = simplified.mid(repeatable.size());
                // Indexed under the key name the ini reader gives, longer keys included.
                indexKey = key + rest.section(QLatin1Char('='), 0, 0).trimmed();
                break;
            }
        }
        if (key.isEmpty()) {
            const int equals = raw.indexOf(QLatin1Char('='));
            key = equals < 0 ? raw : raw.left(equals);
            rest = equals < 0 ? QString() : raw.mid(equals);
            // The ini reader trims the blanks around a key name; so does the index.
            indexKey = key.trimmed();
        }
        addSourceLine(*index, name, headerLine, lineNumber, indexKey, raw);
        converted += key + rest + kLineEnd;
    }
    converted += QLatin1Char('[') + nextNumber() + QStringLiteral("@end_of_file]\r\nfile=") + path + kLineEnd;

    const QByteArray bytes = converted.toUtf8();
    if (!output->write(bytes))
        return logger()->error(
            KNTilePackage::tr("cannot write destination file (\"%1\"): %2").arg(output->fileName(), output->errorString()),
            false);
    return true;
}

// The files of a folder by lower-cased name: packages come from case-insensitive systems.
class FolderFiles
{
public:
    explicit FolderFiles(const QString& folder)
        : folder(folder)
    {
        const QStringList entries =
            QDir(folder + QLatin1Char('/')).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& entry : entries) {
            exact.insert(entry);
            if (!byLowerName.contains(entry.toLower()))
                byLowerName.insert(entry.toLower(), entry);
        }
    }

    // The path of the file of that name in any letter case; the name as given when none.
    QString path(const QString& name) const
    {
        QString found = name;
        if (!exact.contains(name))
            found = byLowerName.value(name.toLower(), name);
        return folder + QLatin1Char('/') + found;
    }

    bool contains(const QString& name) const { return exact.contains(name) || byLowerName.contains(name.toLower()); }

private:
    QString folder;
    QSet<QString> exact;
    QHash<QString, QString> byLowerName;
};

} // namespace

bool KNTilePackage::convertSources(const QString& folder, const QString& outputFile, const QStringList& files)
{
    logger()->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Converting package")}, false);
    if (folder.isEmpty())
        logger()->information(QStringLiteral("Converting from multiples files."));
    else
        logger()->information(QStringLiteral("Converting package : \"") + folder + QStringLiteral("\""));
    clearSourceLines(*sourceLines);

    // The caller reads the output only after a successful conversion, so it is replaced whole.
    KNSafeSave output(outputFile);
    if (!output.open())
        return logger()->error(QStringLiteral("cannot open destination file (\"") + outputFile + QStringLiteral("\"."),
                               false);

    SourceConverter converter(&output, sourceLines);
    if (!extraSourceFile.isEmpty() && !converter.convertFile(extraSourceFile))
        return false;

    if (files.isEmpty()) {
        const FolderFiles folderFiles(folder);
        for (int number = 1; number <= kLastContentFile; ++number) {
            const QString name = QStringLiteral("content_%1.ini").arg(number);
            if (folderFiles.contains(name) && !converter.convertFile(folderFiles.path(name)))
                return false;
        }
        if (!converter.convertFile(folderFiles.path(QStringLiteral("description.ini"))))
            return false;
        const QString newProject = QStringLiteral("newProject.ini");
        if (folderFiles.contains(newProject) && !converter.convertFile(folderFiles.path(newProject)))
            return false;
    } else {
        for (const QString& file : files) {
            if (!converter.convertFile(file))
                return false;
        }
    }

    if (!output.finish())
        return logger()->error(tr("cannot write destination file (\"%1\"): %2").arg(outputFile, output.errorString()),
                               false);
    logger()->information(QStringLiteral("Package conversion ok."));
    return true;
}

bool KNTilePackage::convertDirectory(const QString& folder, const QString& outputFile)
{
    return convertSources(folder, outputFile, QStringList());
}

bool KNTilePackage::convertFiles(const QStringList& files, const QString& outputFile)
{
    return convertSources(QString(), outputFile, files);
}
