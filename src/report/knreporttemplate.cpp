#include "knreporttemplate.h"

void KNReportTemplate::applyConfigurationNamed(const QString& name)
{
    Q_UNUSED(name)
}

QStringList KNReportTemplate::order() const
{
    return blocOrder;
}

void KNReportTemplate::setOrder(const QStringList& blocGuids)
{
    blocOrder = blocGuids;
}
