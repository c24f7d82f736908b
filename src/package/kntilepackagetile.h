#pragma once

#include <QObject>
#include <QString>

class KNTilePackage;

// One tile of the merged package. Only its identity exists so far; the tile model with
// its pictures, rotations, options and chains comes with the tile package model.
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

private:
    QString m_guid;
    QString m_name;
    KNTilePackage* m_package;
};
