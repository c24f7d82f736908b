#pragma once

#include <QString>

// A picture of a report text. Its picture, size, kind and properties come with the report
// rich text.
class KNImageFragment
{
public:
    QString guid() const;
    void setGuid(const QString& guid);
    // The asset creator's "fragment_internal_guid" of a picture it made.
    QString internalGuid() const;
    void setInternalGuid(const QString& guid);

private:
    QString m_guid;
    QString m_internalGuid;
};
