/*
 * Stores values by page number and key, and looks them up on the asked page first and on page -1
 * after that. A page comes into being with the first value stored on it. The map is ordered by
 * page number, so its last key is the highest page.
 */
#include "kntilepackagedataset.h"

namespace {

const int kDefaultPage = -1;

} // namespace

bool KNTilePackageDataset::contains(int page, const QString& key, bool tryDefault) const
{
    const auto found = m_pages.constFind(page);
    if (found != m_pages.constEnd() && found->contains(key))
        return true;
    if (!tryDefault)
        return false;
    const auto fallback = m_pages.constFind(kDefaultPage);
    return fallback != m_pages.constEnd() && fallback->contains(key);
}

QVariant KNTilePackageDataset::value(int page, const QString& key) const
{
    const auto found = m_pages.constFind(page);
    if (found != m_pages.constEnd() && found->contains(key))
        return found->value(key);
    // Both value() calls give an empty default on a miss, so reading adds no page.
    return m_pages.value(kDefaultPage).value(key);
}

void KNTilePackageDataset::setValue(int page, const QString& key, const QVariant& value)
{
    m_pages[page].insert(key, value);
}

int KNTilePackageDataset::lastPage() const
{
    if (m_pages.isEmpty())
        return 0;
    // With page -1 alone in the map the last key is -1, and the result is 0.
    return qMax(0, m_pages.lastKey());
}

int KNTilePackageDataset::pageCount() const
{
    return int(m_pages.size()) - (m_pages.contains(kDefaultPage) ? 1 : 0);
}

QString KNTilePackageDataset::guid() const
{
    return m_guid;
}

void KNTilePackageDataset::setGuid(const QString& guid)
{
    m_guid = guid;
}

QMap<int, QVariantMap> KNTilePackageDataset::pages() const
{
    return m_pages;
}
