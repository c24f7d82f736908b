#include "kntilepackagesettings.h"

void addSourceLine(KNSourceLineIndex& index, const QString& file, int groupLine, int line, const QString& key,
                   const QString& rawText)
{
    index.groups[qMakePair(file, groupLine)].insert(key, KNSourceLine{line, rawText});
}

KNSourceLine findSourceLine(const KNSourceLineIndex& index, const QString& file, int groupLine, const QString& key)
{
    const auto group = index.groups.constFind(qMakePair(file, groupLine));
    if (group == index.groups.constEnd())
        return KNSourceLine();
    return group->value(key);
}

void clearSourceLines(KNSourceLineIndex& index)
{
    index.groups.clear();
}

KNTilePackageSettings::KNTilePackageSettings(KNTilePackage* package, const QString& convertedFile)
    : QSettings(convertedFile, QSettings::IniFormat)
    , package(package)
    , ownIndex(new KNSourceLineIndex)
    , index(ownIndex)
{
}

KNTilePackageSettings::~KNTilePackageSettings()
{
    delete ownIndex;
}

QVariant KNTilePackageSettings::value(const QString& key, const QVariant& defaultValue) const
{
    return QSettings::value(key, defaultValue);
}

KNSourceLineIndex* KNTilePackageSettings::sourceLineIndex() const
{
    return index;
}

void KNTilePackageSettings::setSourceLineIndex(KNSourceLineIndex* newIndex)
{
    index = newIndex ? newIndex : ownIndex;
}
