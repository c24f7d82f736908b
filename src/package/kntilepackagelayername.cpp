/*
 * Keeps the settings of one numbered layer. The constructor goes through reset(), so a new layer
 * and a reset one get the same name and sort, "Layer 3" and 1 for number 3. The number itself is
 * fixed at construction.
 */
#include "kntilepackagelayername.h"

#include <QStringList>

KNTilePackageLayerName::KNTilePackageLayerName(int number)
    : m_number(number)
{
    reset();
}

void KNTilePackageLayerName::reset()
{
    m_name = QStringLiteral("Layer %1").arg(m_number);
    m_sort = 1;
}

bool KNTilePackageLayerName::setSort(const QString& text)
{
    // The position in this list plus one is the sort number, so "updown_rightleft" at index 2
    // gives 3; reordering the entries would change the stored meaning.
    static const QStringList sorts = {QStringLiteral("none"), QStringLiteral("updown_leftright"),
                                      QStringLiteral("updown_rightleft"), QStringLiteral("downup_leftright"),
                                      QStringLiteral("downup_rightleft")};
    const int index = sorts.indexOf(text.toLower());
    if (index < 0)
        return false;
    m_sort = index + 1;
    return true;
}

int KNTilePackageLayerName::number() const
{
    return m_number;
}

bool KNTilePackageLayerName::isUsed() const
{
    return m_used;
}

void KNTilePackageLayerName::setUsed(bool used)
{
    m_used = used;
}

int KNTilePackageLayerName::sort() const
{
    return m_sort;
}

QString KNTilePackageLayerName::name() const
{
    return m_name;
}

void KNTilePackageLayerName::setName(const QString& name)
{
    m_name = name;
}
