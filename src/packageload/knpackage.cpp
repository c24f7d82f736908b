#include "knpackage.h"

#include "knfilechooser.h"
#include "knfilesavedialog.h"
#include "knlogger.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "knsettingsmanager.h"
#include "knutils.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace {

// Fixed so that packs stay readable whatever Qt version a later build uses.
const QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

const QString kVersionMarker = QStringLiteral("<Version ");
const QString kEndOfPreFiles = QStringLiteral("<End of pre-files>");
const QString kEndOfFiles = QStringLiteral("<End of files>");
const QString kPackFilter = QStringLiteral("Package files (*.pack)");

// Far above any real package: a record or a pack beyond them is refused before anything
// large is allocated.
const quint32 kMaximumNameBytes = 2048;
const qint64 kMaximumRecordBytes = 256 * 1024 * 1024;
const qint64 kMaximumPackBytes = qint64(1024) * 1024 * 1024;

bool fail(const QString& text)
{
    return KNRessourceManager::instance()->logger()->error(text, false);
}

// A name that can only designate a file directly inside the destination.
bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // A drive-relative name ("c:x") is no bare name either.
    return !(name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter());
}

// A content source of a package folder ("content_%1.ini"), in any letter case as the
// converter finds them.
bool isContentSource(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^content_[0-9]+\\.ini$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

qint64 remainingBytes(QDataStream& stream)
{
    return stream.device()->bytesAvailable();
}

// A serialised QString read by hand, so that its length is checked before any allocation.
bool readName(QDataStream& stream, QString* name)
{
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok)
        return fail(KNPackage::tr("The pack ends before its end marker."));
    if (bytes == 0xffffffffu || bytes == 0 || bytes % 2 != 0 || bytes > kMaximumNameBytes
        || bytes > remainingBytes(stream))
        return fail(KNPackage::tr("The pack holds a damaged record name."));
    QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
    if (stream.readRawData(raw.data(), int(bytes)) != int(bytes))
        return fail(KNPackage::tr("The pack ends before its end marker."));
    QString text(qsizetype(bytes / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromBigEndian<quint16>(raw.constData() + 2 * i));
    *name = text;
    return true;
}

// The size of the record's data, checked before anything is read or allocated.
bool readDataSize(QDataStream& stream, const QString& name, quint32* bytes)
{
    stream >> *bytes;
    if (stream.status() != QDataStream::Ok)
        return fail(KNPackage::tr("The pack ends inside record \"%1\".").arg(name));
    if (*bytes == 0xffffffffu || *bytes > kMaximumRecordBytes || *bytes > remainingBytes(stream))
        return fail(KNPackage::tr("Record \"%1\" has an impossible size.").arg(name));
    return true;
}

bool readData(QDataStream& stream, const QString& name, QByteArray* data)
{
    quint32 bytes = 0;
    if (!readDataSize(stream, name, &bytes))
        return false;
    data->resize(qsizetype(bytes));
    if (stream.readRawData(data->data(), int(bytes)) != int(bytes))
        return fail(KNPackage::tr("The pack ends inside record \"%1\".").arg(name));
    return true;
}

// Steps over the record's data: a pack is a file, so its pictures cost a seek, not a read.
bool skipData(QDataStream& stream, const QString& name)
{
    quint32 bytes = 0;
    if (!readDataSize(stream, name, &bytes))
        return false;
    if (stream.skipRawData(int(bytes)) != int(bytes))
        return fail(KNPackage::tr("The pack ends inside record \"%1\".").arg(name));
    return true;
}

// The file of that name directly inside folder, in any letter case (packs store some
// names in lower case); "" when there is none.
QString folderFile(const QString& folder, const QStringList& files, const QString& name)
{
    if (files.contains(name))
        return folder + QLatin1Char('/') + name;
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + file;
    }
    return QString();
}

void showError(const QString& text)
{
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, KNPackage::tr("Error"), text, KNMessageBox::MB_OK, 0);
}

} // namespace

KNPackage::KNPackage() = default;

KNPackage::~KNPackage() = default;

QString KNPackage::temporaryPath() const
{
    return extractionFolder.path();
}

int KNPackage::formatVersion() const
{
    return version;
}

bool KNPackage::missedOnlyFile() const
{
    return onlyFileMissing;
}

QString KNPackage::shownFile(const KNTilePackageInformation* package, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!package || !package->isPack() || package->depotPath().isEmpty())
        return absolute;
    const QString inside = QDir(package->depotPath()).relativeFilePath(absolute);
    if (inside.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(inside))
        return absolute;
    return QFileInfo(package->packagePath()).absoluteFilePath() + QLatin1Char('/') + inside;
}

bool KNPackage::read(const QString& packFile, bool headerOnly, const QString& destination, const QString& onlyFile,
                     const QString& saveAs)
{
    QFile file(packFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaximumPackBytes)
        return fail(tr("\"%1\" is larger than %2 MiB.").arg(packFile).arg(kMaximumPackBytes >> 20));
    const QString folder = destination.isEmpty() ? temporaryPath() : destination;

    QDataStream stream(&file);
    stream.setVersion(kStreamVersion);
    recordNames.clear();
    unpackedBytes = 0;
    sourcesOnly = false;
    onlyFileMissing = false;
    while (true) {
        QString name = readRecord(stream, folder, onlyFile, saveAs);
        if (name.isEmpty())
            return false;
        if (!onlyFile.isEmpty() && name == onlyFile)
            return true;
        if (name.startsWith(kVersionMarker)) {
            name.remove(kVersionMarker);
            name.remove(QLatin1Char('>'));
            version = name.toInt();
        } else if (name == kEndOfPreFiles && headerOnly) {
            // A folder's header is read from all its ini sources, and a package may give its
            // project defaults in any content file: those are unpacked too, the pictures not.
            sourcesOnly = true;
        } else if (name == kEndOfFiles) {
            // Reaching the end while looking for one file means the pack does not hold it.
            if (onlyFile.isEmpty())
                return true;
            onlyFileMissing = true;
            return fail(tr("\"%1\" is not in the package \"%2\".").arg(onlyFile, QFileInfo(packFile).fileName()));
        }
    }
}

QString KNPackage::readRecord(QDataStream& stream, const QString& destination, const QString& onlyFile,
                              const QString& saveAs)
{
    QString name;
    if (!readName(stream, &name))
        return QString();
    if (name.startsWith(QLatin1Char('<')))
        return name;
    if (!isBareFileName(name)) {
        fail(tr("Record name \"%1\" refused: only a file name is allowed.").arg(name));
        return QString();
    }
    if (recordNames.contains(name)) {
        fail(tr("Record \"%1\" appears twice.").arg(name));
        return QString();
    }
    recordNames.insert(name);

    // A header read (past the pre-files) or a read for one file extracts few records: the
    // others are stepped over unread, or start-up would read every byte of every pack.
    if ((!onlyFile.isEmpty() && name != onlyFile) || (sourcesOnly && !isContentSource(name)))
        return skipData(stream, name) ? name : QString();
    QByteArray data;
    if (!readData(stream, name, &data))
        return QString();

    const QString target = saveAs.isEmpty() ? name : saveAs;
    if (!isBareFileName(target)) {
        fail(tr("File name \"%1\" refused: only a file name is allowed.").arg(target));
        return QString();
    }
    // qCompress data: the expected size as 32 bits big-endian, then the zlib stream.
    if (data.size() < 4) {
        fail(tr("Record \"%1\" is damaged.").arg(name));
        return QString();
    }
    const qint64 expected = qFromBigEndian<quint32>(data.constData());
    unpackedBytes += expected;
    if (expected > kMaximumRecordBytes || unpackedBytes > kMaximumPackBytes) {
        fail(tr("Record \"%1\" is too large.").arg(name));
        return QString();
    }
    QByteArray content;
    if (expected != 0 && !KNUtils::inflateExactly(data, expected, &content)) {
        fail(tr("Record \"%1\" cannot be decompressed.").arg(name));
        return QString();
    }

    // A link left in the destination would lead the file elsewhere, and the pack must not
    // overwrite itself while it is read.
    const QFileInfo targetInfo(destination + QLatin1Char('/') + target);
    if (targetInfo.isSymLink()) {
        fail(tr("File \"%1\" refused: a link is in its place.").arg(targetInfo.filePath()));
        return QString();
    }
    const QFile* input = qobject_cast<QFile*>(stream.device());
    if (input && targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(input->fileName()).canonicalFilePath()) {
        fail(tr("Record \"%1\" would overwrite the pack itself.").arg(name));
        return QString();
    }
    QFile output(targetInfo.filePath());
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(tr("Cannot write \"%1\": %2.").arg(output.fileName(), output.errorString()));
        return QString();
    }
    // Flushed here: a full disk met when the file closes would cut it without a word.
    if (output.write(content) != content.size() || !output.flush()) {
        fail(tr("Cannot write \"%1\": %2.").arg(output.fileName(), KNSafeSave::writeFailure(output)));
        return QString();
    }
    return name;
}

bool KNPackage::readPackage(KNTilePackage* package, bool headerOnly, const QString& destination,
                            const QString& onlyFile, const QString& saveAs)
{
    return read(package->information()->packagePath(), headerOnly, destination, onlyFile, saveAs);
}

bool KNPackage::writeRecord(const QString& filePath, QDataStream& stream, const QString& recordName)
{
    QByteArray content;
    QFile file(filePath);
    if (file.exists()) {
        if (file.size() > kMaximumRecordBytes)
            return fail(tr("\"%1\" is larger than %2 MiB.").arg(filePath).arg(kMaximumRecordBytes >> 20));
        if (!file.open(QIODevice::ReadOnly))
            return fail(tr("Cannot read \"%1\".").arg(filePath));
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(tr("Cannot read \"%1\".").arg(filePath));
    }
    stream << (recordName.isEmpty() ? QFileInfo(filePath).fileName() : recordName) << qCompress(content);
    return stream.status() == QDataStream::Ok;
}

bool KNPackage::write(const QString& sourceFolder, const QString& packFile)
{
    const QFileInfo sourceInfo(sourceFolder);
    if (!sourceInfo.isDir())
        return fail(tr("The directory \"%1\" doesn't exist.").arg(sourceFolder));
    const QString folder = sourceInfo.absoluteFilePath();
    // Listed before the pack is opened, and without the pack: a pack saved into its own
    // package folder must not hold itself or its half-written copy.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QFileInfo packInfo(packFile);
    if (packInfo.absoluteDir() == QDir(folder))
        files.removeAll(packInfo.fileName());

    writeError.clear();
    KNSafeSave output(packFile);
    if (!output.open()) {
        writeError = output.errorString();
        return fail(tr("Cannot write \"%1\": %2.").arg(packFile, writeError));
    }

    // The header names the thumbnail.
    KNTilePackage scratch;
    scratch.loadFromDirectory(sourceFolder, KNTilePackage::LOAD_HEADER_ONLY, nullptr);

    // The reader refuses packs that unpack past its cap: do not write one.
    qint64 total = 0;
    for (const QString& file : files)
        total += QFileInfo(folder + QLatin1Char('/') + file).size();
    if (total > kMaximumPackBytes)
        return fail(tr("\"%1\" is larger than %2 MiB.").arg(sourceFolder).arg(kMaximumPackBytes >> 20));

    QDataStream stream(output.device());
    stream.setVersion(kStreamVersion);
    stream << QStringLiteral("<Version 1>");

    QString thumbnailName = scratch.information()->thumbnail().toLower();
    QString thumbnailPath = thumbnailName.isEmpty() ? QString() : folderFile(folder, files, thumbnailName);
    if (thumbnailPath.isEmpty()) {
        thumbnailPath = KNPlatform::appPath(QStringLiteral("\\data\\Ressources\\Question.png"));
        thumbnailName = QStringLiteral("Question.png");
    }

    const QString description = QStringLiteral("description.ini");
    const QString newProject = QStringLiteral("newproject.ini");
    // A missing description or newProject file is stored empty.
    const auto presentOrNamed = [&](const QString& name) {
        const QString found = folderFile(folder, files, name);
        return found.isEmpty() ? folder + QLatin1Char('/') + name : found;
    };
    QStringList preFiles = {description, thumbnailName, newProject};
    bool written = writeRecord(presentOrNamed(description), stream, description)
                   && writeRecord(thumbnailPath, stream, thumbnailName)
                   && writeRecord(presentOrNamed(newProject), stream, newProject);

    for (const QString& file : files) {
        if (written && QFileInfo(file).suffix() == QLatin1String("knv")) {
            written = writeRecord(folder + QLatin1Char('/') + file, stream);
            preFiles << file.toLower();
        }
    }
    stream << kEndOfPreFiles;
    for (const QString& file : files) {
        if (written && !preFiles.contains(file.toLower()))
            written = writeRecord(folder + QLatin1Char('/') + file, stream);
    }
    stream << kEndOfFiles;

    // A source that could not be read has been reported already; the previous pack stays.
    if (!written && stream.status() == QDataStream::Ok) {
        output.cancel();
        return false;
    }
    if (!output.finish(stream)) {
        writeError = output.errorString();
        return fail(tr("Cannot write \"%1\": %2.").arg(packFile, writeError));
    }
    return true;
}

bool KNPackage::compressPackage()
{
    const QString sourceFolder = KNFileChooser::chooseRemembered(
        KNFileChooser::CHOOSE_DIRECTORY, tr("Select project (pakcage) directory"), KNSettingsManager::SET_LASTPACKSOURCEDIR);
    if (sourceFolder.isEmpty())
        return false;
    // The package manager installs only names ending in ".pack", in that case: a name typed
    // without it, or with ".PACK", would be written and then never found.
    const QString packFile = KNFileSaveDialog::withExactSuffix(
        KNFileChooser::chooseRemembered(KNFileChooser::CHOOSE_SAVE_FILE, tr("Select package name"),
                                        KNSettingsManager::SET_LASTPACKFILE, kPackFilter),
        KNFileSaveDialog::filterSuffixes(kPackFilter).value(0));
    if (packFile.isEmpty())
        return false;

    // write replaces an existing pack only once the new one is complete, so the old pack
    // is not deleted beforehand; only what would make the replacement fail is checked here.
    const QFileInfo packInfo(packFile);
    if (packInfo.exists() && (packInfo.isDir() || !QFileInfo(packInfo.absolutePath()).isWritable())) {
        showError(tr("Unable to replace the file"));
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = write(sourceFolder, packFile);
    QApplication::restoreOverrideCursor();
    if (!written) {
        showError(KNSafeSave::withReason(tr("Error while compressing the package!"), writeError));
        return false;
    }
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("We are ok!"), tr("Package compressed!"),
                              KNMessageBox::MB_OK, 0);
    return true;
}

bool KNPackage::uncompressPackage()
{
    const QString packFile = KNFileChooser::chooseRemembered(KNFileChooser::CHOOSE_OPEN_FILE, tr("Select package"),
                                                             KNSettingsManager::SET_LASTUNPACKFILE, kPackFilter);
    if (packFile.isEmpty())
        return false;
    const QString destination = KNFileChooser::chooseRemembered(
        KNFileChooser::CHOOSE_DIRECTORY, tr("Select destination directory"), KNSettingsManager::SET_LASTUNPACKDIR);
    if (destination.isEmpty())
        return false;

    // Links and hidden files are emptied too, so that no stale link can lead a record out
    // of the folder. The pack itself stays when it lies there: it is about to be read.
    const QDir folder(destination);
    const QFileInfo packInfo(packFile);
    QFileInfoList files;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.absoluteFilePath() != packInfo.absoluteFilePath())
            files << entry;
    }
    if (!files.isEmpty()) {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, tr("Destination folder not empty!"),
            tr("The destination folder is not empty.\nIf you continue, the directory will be emptied before "
               "continuing."),
            KNMessageBox::MB_OK | KNMessageBox::MB_CANCEL, 0);
        if (answer != KNMessageBox::MB_OK)
            return false;
    }
    for (const QFileInfo& entry : files) {
        if (!QFile::remove(entry.absoluteFilePath())) {
            showError(tr("Error while cleaning the destination folder!"));
            return false;
        }
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool unpacked = read(packFile, false, folder.absolutePath(), QString(), QString());
    QApplication::restoreOverrideCursor();
    if (!unpacked) {
        showError(tr("Error while uncompressing the package!"));
        return false;
    }

    const int answer = KNMessageBox::showMessage(
        KNMessageBox::MB_ICON_WARNING, tr("We are ok!"),
        tr("Package uncompressed.\nDo you want to delete the original package?"),
        KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0);
    if (answer != KNMessageBox::MB_YES)
        return false;
    if (!QFile::remove(packFile)) {
        showError(tr("Error while removing the package!"));
        return false;
    }
    return true;
}
