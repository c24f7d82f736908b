#pragma once

#include <QStringList>

// The report template of a report controller. Its entries, rules, sections and
// configurations come with the report engine.
class KNReportTemplate
{
public:
    // Applies the configuration of that name; there are no configurations yet.
    void applyConfigurationNamed(const QString& name);
    QStringList order() const;
    void setOrder(const QStringList& blocGuids);

private:
    QStringList blocOrder;
};
