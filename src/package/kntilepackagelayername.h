#pragma once

#include <QString>

// Name, use and painting order of one board level of a package.
class KNTilePackageLayerName
{
public:
    explicit KNTilePackageLayerName(int number);

    // The default name and sort; the used flag stays.
    void reset();
    // "none" 1, "updown_leftright" 2, "updown_rightleft" 3, "downup_leftright" 4,
    // "downup_rightleft" 5, in any case; another text keeps the sort and returns false.
    bool setSort(const QString& text);

    int number() const;
    bool isUsed() const;
    void setUsed(bool used);
    int sort() const;
    QString name() const;
    void setName(const QString& name);

private:
    int m_number;
    bool m_used = true;
    int m_sort = 1;
    QString m_name;
};
