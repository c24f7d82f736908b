#pragma once

#include <QObject>
#include <QSet>
#include <QTemporaryDir>

class KNTilePackage;
class KNTilePackageInformation;
class QDataStream;

// A packed package file (".pack"): every file of a package folder, each compressed, in one
// stream between a version marker and an end marker. The files that show a package in
// lists come first, so that a reader can stop after them.
class KNPackage : public QObject
{
    Q_OBJECT

public:
    KNPackage();
    ~KNPackage() override;

    // The folder into which the package extracts when no destination is given; removed
    // with the object.
    QString temporaryPath() const;
    int formatVersion() const;

    // Extracts the files of a packed file into destination (the temporary folder when
    // empty): all of them, the pre-files and the ini sources with headerOnly (what a
    // package folder's header is read from), or only the file named
    // onlyFile (under the name saveAs when given). Packs come from anyone: a record whose
    // name is not a bare file name, that repeats a name, is too large or does not
    // decompress fails the read, and nothing is written outside destination. False as well
    // when onlyFile is not in the pack.
    bool read(const QString& packFile, bool headerOnly, const QString& destination, const QString& onlyFile,
              const QString& saveAs);
    // Whether the last read failed because the pack does not hold onlyFile.
    bool missedOnlyFile() const;

    // A file of a package as messages name it: its absolute path; for a file of a packed
    // package, whose unpack folder is temporary, the pack's path followed by the name inside.
    static QString shownFile(const KNTilePackageInformation* package, const QString& path);
    // One record: its name, or "" on failure. A marker's name begins with "<".
    QString readRecord(QDataStream& stream, const QString& destination, const QString& onlyFile,
                       const QString& saveAs);
    // read of the pack file that the package's information block names.
    bool readPackage(KNTilePackage* package, bool headerOnly, const QString& destination, const QString& onlyFile,
                     const QString& saveAs);

    // Writes one file record under recordName (the file's own name when empty). A missing
    // file is stored empty; a file that exists but cannot be read fails.
    bool writeRecord(const QString& filePath, QDataStream& stream, const QString& recordName = QString());
    // Packs a package folder. The pack file is replaced only once every record is written,
    // so a failed write leaves the previous pack whole.
    bool write(const QString& sourceFolder, const QString& packFile);

    // The commands of the package management dialog: pack a folder chosen by the user, or
    // unpack a chosen pack into a chosen folder. True when the installed files changed.
    bool compressPackage();
    bool uncompressPackage();

private:
    QTemporaryDir extractionFolder;
    qint32 version = 1;
    // The state of the read in progress.
    QSet<QString> recordNames;
    qint64 unpackedBytes = 0;
    // Past the pre-files of a header read: only the ini sources are written.
    bool sourcesOnly = false;
    // The system's reason when the last write could not create or complete the pack.
    QString writeError;
    bool onlyFileMissing = false;
};
