#pragma once

#include <QString>

// What an item covers of one board cell: the code's bits mark the centre (1) and the sides,
// the letters name occupation classes that may share the cell. Text form "N" or "N.letters".
class KNVisibilityCode
{
public:
    explicit KNVisibilityCode(int code = 0, const QString& letters = QString());

    int code() const;
    QString letters() const;
    QString toString() const;
    void fromString(const QString& text);
    // True when both have letters and none of the other's letters is one of ours.
    bool canShare(const KNVisibilityCode* other) const;
    // Adds the other's sides and letters, or takes them away; letters left cover the centre.
    void merge(const KNVisibilityCode& other, bool add);

private:
    int bits;
    QString classes;
};
