#pragma once

#include <QHash>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QStringList>

class KNTilePackage;
class KNTilePackageCondition;
class KNTilePackageLoop;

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

// Reader of the merged package source handed to every section reader. The file is read in
// the ini syntax, but every value stays plain text: a package is outside data, so "@Variant(",
// "@ByteArray(" and the other tags of Qt's own ini format are never turned into objects.
// Values are expanded in the package's value language; an "[option]" record can stand in for
// the keys of a group; the last key read is cached.
class KNTilePackageSettings : public QSettings
{
public:
    KNTilePackageSettings(KNTilePackage* package, const QString& convertedFile);
    ~KNTilePackageSettings() override;

    // The raw value. A key missing as written is looked for in any letter case.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // The value expanded as one text.
    QString stringValue(const QString& key, const QVariant& defaultValue = QVariant());
    // The value split at its commas, each item expanded.
    QStringList listValue(const QString& key, const QVariant& defaultValue = QVariant());
    // stringValue in base 10; 0 when it is not a whole number.
    int intValue(const QString& key, const QVariant& defaultValue = QVariant());

    // Hides QSettings::beginGroup so that a value cached in another group is never answered.
    void beginGroup(QAnyStringView prefix);

    QString currentOption() const;
    // "" turns the option off.
    void setCurrentOption(const QString& guid);

    KNTilePackage* package() const;
    KNTilePackageLoop* loop() const;
    // Takes the loop over and makes it the package's loop in force.
    void setLoop(KNTilePackageLoop* loop);
    void clearLoop();
    KNTilePackageCondition* condition() const;

    KNSourceLineIndex* sourceLineIndex() const;
    void setSourceLineIndex(KNSourceLineIndex* index);

private:
    bool cached(const QString& fullKey) const;
    void remember(const QString& fullKey, const QStringList& values);
    void clearCache();
    quint64 loopRevision() const;
    QString keyInAnyCase(const QString& key) const;

    QString m_currentOption;
    KNTilePackage* m_package;
    KNTilePackageLoop* m_loop = nullptr;
    KNTilePackageCondition* m_condition;
    KNSourceLineIndex* ownIndex;
    KNSourceLineIndex* index;
    QString lastKey;
    QStringList lastList;
    quint64 lastLoopRevision = 0;

    // Keys of the current group by lower-cased name, built on the first miss.
    mutable QString indexedGroup;
    mutable bool keyIndexValid = false;
    mutable QHash<QString, QString> keysByLowerName;
};
