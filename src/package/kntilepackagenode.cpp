/*
 * Holds the state of one category in the package tree, with lists of sub-nodes and tiles that stay
 * in the order of adding until sortChildren rebuilds them. A link between two nodes has two
 * halves, the parent's list and the child's parent pointer, which are set by separate calls.
 */
#include "kntilepackagenode.h"

#include "kntilepackagetile.h"

#include <QMap>

KNTilePackageNode::KNTilePackageNode(KNTilePackage* package)
    : m_package(package)
    , m_colour(Qt::black)
{
}

void KNTilePackageNode::sortChildren()
{
    // The counter keeps equal names apart; it is not padded, so "name_10" sorts before
    // "name_2" and equal names keep their order only as far as the counter text sorts.
    QMap<QString, KNTilePackageNode*> nodeOrder;
    int counter = 0;
    for (KNTilePackageNode* node : std::as_const(m_subNodes))
        nodeOrder.insert(node->name() + QStringLiteral("_%1").arg(counter++), node);
    // The map hands its values back in ascending key order, and that order replaces the order of
    // adding.
    m_subNodes = nodeOrder.values();

    // The guid in the key keeps tiles of equal name apart, while a tile added twice comes out
    // once.
    QMap<QString, KNTilePackageTile*> tileOrder;
    for (KNTilePackageTile* tile : std::as_const(m_tileList))
        tileOrder.insert(tile->name() + QStringLiteral(" [") + tile->guid() + QLatin1Char(']'), tile);
    m_tileList = tileOrder.values();
}

bool KNTilePackageNode::isVisible() const
{
    return m_visible;
}

void KNTilePackageNode::setVisible(bool visible)
{
    m_visible = visible;
}

int KNTilePackageNode::kind() const
{
    return m_kind;
}

void KNTilePackageNode::setKind(int kind)
{
    m_kind = kind;
}

KNTilePackage* KNTilePackageNode::package() const
{
    return m_package;
}

KNTilePackageNode* KNTilePackageNode::parent() const
{
    return m_parent;
}

void KNTilePackageNode::setParent(KNTilePackageNode* parent)
{
    m_parent = parent;
}

QList<KNTilePackageNode*> KNTilePackageNode::nodes() const
{
    return m_subNodes;
}

// Leaves the node's own parent pointer alone; a caller that wants the way back up must also call
// setParent on the node.
void KNTilePackageNode::addNode(KNTilePackageNode* node)
{
    m_subNodes << node;
}

QList<KNTilePackageTile*> KNTilePackageNode::tiles() const
{
    return m_tileList;
}

void KNTilePackageNode::addTile(KNTilePackageTile* tile)
{
    m_tileList << tile;
}

QString KNTilePackageNode::guid() const
{
    return m_guid;
}

void KNTilePackageNode::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTilePackageNode::name() const
{
    return m_name;
}

void KNTilePackageNode::setName(const QString& name)
{
    m_name = name;
}

QColor KNTilePackageNode::colour() const
{
    return m_colour;
}

void KNTilePackageNode::setColour(const QColor& colour)
{
    m_colour = colour;
}
