#pragma once

#include <QColor>
#include <QList>
#include <QString>

class KNTilePackage;
class KNTilePackageTile;

// A category of the package tree. Sub-nodes and tiles are owned by the package's maps,
// not by the node.
class KNTilePackageNode
{
public:
    explicit KNTilePackageNode(KNTilePackage* package);

    // Orders sub-nodes by name and tiles by name and guid for the tile tree.
    void sortChildren();

    bool isVisible() const;
    void setVisible(bool visible);
    // 1 a node of the project's packages, 2 the root of a cross-over package.
    int kind() const;
    void setKind(int kind);
    KNTilePackage* package() const;
    KNTilePackageNode* parent() const;
    void setParent(KNTilePackageNode* parent);
    QList<KNTilePackageNode*> nodes() const;
    void addNode(KNTilePackageNode* node);
    QList<KNTilePackageTile*> tiles() const;
    void addTile(KNTilePackageTile* tile);
    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);
    QColor colour() const;
    void setColour(const QColor& colour);

private:
    bool m_visible = true;
    int m_kind = 1;
    KNTilePackage* m_package;
    KNTilePackageNode* m_parent = nullptr;
    QList<KNTilePackageNode*> m_subNodes;
    QList<KNTilePackageTile*> m_tileList;
    QString m_guid;
    QString m_name;
    QColor m_colour;
};
