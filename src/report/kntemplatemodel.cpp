/*
 * Plain storage for a model's guid, name and default flag; the setters check nothing, so unique
 * guids and a single default are the callers' task.
 */
#include "kntemplatemodel.h"

QString KNTemplateModel::guid() const
{
    return m_guid;
}

void KNTemplateModel::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTemplateModel::name() const
{
    return m_name;
}

void KNTemplateModel::setName(const QString& name)
{
    m_name = name;
}

bool KNTemplateModel::isDefault() const
{
    return m_default;
}

void KNTemplateModel::setDefault(bool isDefault)
{
    m_default = isDefault;
}
