#pragma once

#include <QString>

class KNImageFragment;
class KNValueStore;

// A recipe of a report package that composes a picture fragment from package pictures.
// Its steps come with the asset creator dialog.
class KNAssetCreator
{
public:
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }

private:
    QString m_guid;
};

// Makes, renders and registers the picture fragment that an asset creator's stored
// properties describe; null when it cannot. Asset creators come with the asset creator
// dialog; until then no fragment can be made.
KNImageFragment* buildImageFragment(KNValueStore* properties, bool render);
