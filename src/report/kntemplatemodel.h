#pragma once

#include <QString>

// A template model of a report package, by which a report instance is laid out. Its
// sections and pages come with the report engine.
class KNTemplateModel
{
public:
    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);

private:
    QString m_guid;
    QString m_name;
};
