#pragma once

#include <QList>
#include <QSize>
#include <QString>

class KNTilePackagePresetOption;

// One board template of a package's default project.
class KNTilePackageTemplate
{
public:
    QString name() const;
    void setName(const QString& name);
    QString file() const;
    void setFile(const QString& file);
    QString description() const;
    void setDescription(const QString& description);
    QString path() const;
    void setPath(const QString& path);

private:
    QString m_name;
    QString m_file;
    QString m_description;
    QString m_path;
};

// What a new project of the package starts with: board size, preset options and templates.
// The record owns its preset options and templates.
class KNTilePackageDefaultProject
{
public:
    KNTilePackageDefaultProject() = default;
    ~KNTilePackageDefaultProject();
    KNTilePackageDefaultProject(const KNTilePackageDefaultProject&) = delete;
    KNTilePackageDefaultProject& operator=(const KNTilePackageDefaultProject&) = delete;

    QSize boardSize() const;
    void setBoardSize(const QSize& size);
    QList<KNTilePackagePresetOption*> presetOptions() const;
    void addPresetOption(KNTilePackagePresetOption* option);
    QList<KNTilePackageTemplate*> templates() const;
    void addTemplate(KNTilePackageTemplate* projectTemplate);

private:
    QSize m_boardSize = QSize(50, 50);
    QList<KNTilePackagePresetOption*> m_presetOptions;
    QList<KNTilePackageTemplate*> m_templates;
};
