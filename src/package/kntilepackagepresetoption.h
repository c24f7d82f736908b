#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// A "[package_option]" record: a choice offered when a project of the package is created.
class KNTilePackagePresetOption
{
public:
    // Stores the guid and label of a choice number, replacing earlier ones.
    void setChoice(int number, const QString& guid, const QString& label);
    // (guid, label) of every choice, in ascending choice number.
    QList<QPair<QString, QString>> choices() const;
    // Empty when the choice does not exist.
    QString guid(int number) const;
    QString defaultGuid() const;

    int defaultOption() const;
    void setDefaultOption(int number);
    QString name() const;
    void setName(const QString& name);
    // 1 "checkbox", 2 "combobox", 3 "color_selection".
    int type() const;
    void setType(int type);

private:
    int m_defaultOption = 0;
    QString m_name;
    int m_type = 0;
    QMap<int, QString> m_choiceGuids;
    QMap<int, QString> m_choiceLabels;
};
