#pragma once

#include <QHash>
#include <QPair>
#include <QSettings>
#include <QString>

class KNTilePackage;

// Where one converted key line came from in the package's own files.
struct KNSourceLine
{
    int line = 0;
    QString rawText;
};

// Index of source lines: (source file, header line of the group) -> key -> source line.
struct KNSourceLineIndex
{
    QHash<QPair<QString, int>, QHash<QString, KNSourceLine>> groups;
};

void addSourceLine(KNSourceLineIndex& index, const QString& file, int groupLine, int line, const QString& key,
                   const QString& rawText);
KNSourceLine findSourceLine(const KNSourceLineIndex& index, const QString& file, int groupLine, const QString& key);
void clearSourceLines(KNSourceLineIndex& index);

// Reader of the merged package source. Only raw access and the source-line index exist so
// far; the value expansion comes with the package ini reader.
class KNTilePackageSettings : public QSettings
{
public:
    KNTilePackageSettings(KNTilePackage* package, const QString& convertedFile);
    ~KNTilePackageSettings() override;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;

    KNSourceLineIndex* sourceLineIndex() const;
    void setSourceLineIndex(KNSourceLineIndex* index);

private:
    KNTilePackage* package;
    KNSourceLineIndex* ownIndex;
    KNSourceLineIndex* index;
};
