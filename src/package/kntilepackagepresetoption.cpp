/*
 * Stores the choices of one package option in two maps, one for guids and one for labels, that
 * share the choice number as their key.
 */
#include "kntilepackagepresetoption.h"

void KNTilePackagePresetOption::setChoice(int number, const QString& guid, const QString& label)
{
    m_choiceGuids.insert(number, guid);
    m_choiceLabels.insert(number, label);
}

QList<QPair<QString, QString>> KNTilePackagePresetOption::choices() const
{
    QList<QPair<QString, QString>> list;
    // Walking the guid map is enough to meet every label, because setChoice fills both maps under
    // the same number.
    for (auto it = m_choiceGuids.constBegin(); it != m_choiceGuids.constEnd(); ++it)
        list << qMakePair(it.value(), m_choiceLabels.value(it.key()));
    return list;
}

QString KNTilePackagePresetOption::guid(int number) const
{
    return m_choiceGuids.value(number);
}

QString KNTilePackagePresetOption::defaultGuid() const
{
    // Empty when m_defaultOption, 0 unless set, is not the number of a stored choice.
    return guid(m_defaultOption);
}

int KNTilePackagePresetOption::defaultOption() const
{
    return m_defaultOption;
}

void KNTilePackagePresetOption::setDefaultOption(int number)
{
    m_defaultOption = number;
}

QString KNTilePackagePresetOption::name() const
{
    return m_name;
}

void KNTilePackagePresetOption::setName(const QString& name)
{
    m_name = name;
}

int KNTilePackagePresetOption::type() const
{
    return m_type;
}

void KNTilePackagePresetOption::setType(int type)
{
    m_type = type;
}
