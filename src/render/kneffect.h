#pragma once

#include <QString>

// A picture effect of a package, found by its guid. The effect kinds and their drawing come
// with the rendering engine.
class KNEffect
{
public:
    QString guid() const;
    void setGuid(const QString& guid);

private:
    QString m_guid;
};
