/*
 * Keeps the starting state of a new project as plain data. Options and templates come in as raw
 * pointers through the add methods and are deleted with the project record, so they must be heap
 * objects that nobody else deletes. The list getters return copies of the lists, but the pointers
 * in them still lead to the owned objects.
 */
#include "kntilepackagedefaultproject.h"

#include "kntilepackagepresetoption.h"

QString KNTilePackageTemplate::name() const
{
    return m_name;
}

void KNTilePackageTemplate::setName(const QString& name)
{
    m_name = name;
}

QString KNTilePackageTemplate::file() const
{
    return m_file;
}

void KNTilePackageTemplate::setFile(const QString& file)
{
    m_file = file;
}

QString KNTilePackageTemplate::description() const
{
    return m_description;
}

void KNTilePackageTemplate::setDescription(const QString& description)
{
    m_description = description;
}

QString KNTilePackageTemplate::path() const
{
    return m_path;
}

void KNTilePackageTemplate::setPath(const QString& path)
{
    m_path = path;
}

KNTilePackageDefaultProject::~KNTilePackageDefaultProject()
{
    qDeleteAll(m_templates);
    // Needs the full type from the preset option header, since the class is only forward-declared
    // in this record's own header.
    qDeleteAll(m_presetOptions);
}

QSize KNTilePackageDefaultProject::boardSize() const
{
    return m_boardSize;
}

void KNTilePackageDefaultProject::setBoardSize(const QSize& size)
{
    m_boardSize = size;
}

QList<KNTilePackagePresetOption*> KNTilePackageDefaultProject::presetOptions() const
{
    return m_presetOptions;
}

void KNTilePackageDefaultProject::addPresetOption(KNTilePackagePresetOption* option)
{
    m_presetOptions << option;
}

QList<KNTilePackageTemplate*> KNTilePackageDefaultProject::templates() const
{
    return m_templates;
}

void KNTilePackageDefaultProject::addTemplate(KNTilePackageTemplate* projectTemplate)
{
    m_templates << projectTemplate;
}
