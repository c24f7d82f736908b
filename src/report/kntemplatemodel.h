#pragma once

#include <QString>

// A template model of a report package, by which a report instance is laid out. Instances
// name their model by its guid.
class KNTemplateModel
{
public:
    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);
    // Set on the first model a report controller registers.
    bool isDefault() const;
    void setDefault(bool isDefault);

private:
    QString m_guid;
    QString m_name;
    bool m_default = false;
};
