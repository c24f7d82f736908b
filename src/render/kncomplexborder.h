#pragma once

#include <QString>

// A frame of four side pictures around the content of an item list, found by its guid.
// Its sides, margins and drawing come with the rendering engine.
class KNComplexBorder
{
public:
    QString guid() const;
    void setGuid(const QString& guid);

private:
    QString m_guid;
};
