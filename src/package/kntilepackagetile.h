#pragma once

#include <QList>
#include <QObject>
#include <QString>

class KNTilePackage;
class KNTilePackageChain;

// One tile of the merged package. Only its identity and its chains exist so far; the tile
// model with its pictures, rotations and options comes with the tile package model.
class KNTilePackageTile : public QObject
{
    Q_OBJECT

public:
    explicit KNTilePackageTile(KNTilePackage* package);

    KNTilePackage* package() const;
    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);

    // The chains that link this tile to others; the package owns them.
    QList<KNTilePackageChain*> chains() const;
    void addChain(KNTilePackageChain* chain);
    // The other tile of each chain.
    QList<KNTilePackageTile*> chainedTiles() const;

private:
    QString m_guid;
    QString m_name;
    KNTilePackage* m_package;
    QList<KNTilePackageChain*> chainList;
};
