#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class KNTilePackage;
class KNTilePackageSettings;
class QPixmap;

// One "www_link" entry of a package.
class KNTilePackageLink
{
public:
    QString label() const;
    void setLabel(const QString& label);
    QString url() const;
    void setUrl(const QString& url);

private:
    QString m_label;
    QString m_url;
};

// The information block that describes a package: what its "[package]" group says, where
// it was loaded from and, for the project's package, the packages loaded with it.
class KNTilePackageInformation
{
public:
    explicit KNTilePackageInformation(KNTilePackage* owner);
    ~KNTilePackageInformation();
    KNTilePackageInformation(const KNTilePackageInformation&) = delete;
    KNTilePackageInformation& operator=(const KNTilePackageInformation&) = delete;

    // Back to the defaults of a "[package]" group; identity, paths, lists and texts that
    // the group adds to are kept.
    void reset();
    // Reads the open "package" group into block after resetting it; the guids are checked
    // once every key is read.
    static bool read(KNTilePackageSettings* group, KNTilePackageInformation* block);

    bool isAddOn() const;
    bool isCoreGenerator() const;
    int packageKind() const;
    int instanceLimit() const;
    bool isSupported() const;
    int serverNumber() const;
    int serverVersion() const;
    QString versionText() const;
    QString title() const;
    QString description(const QString& language) const;
    QString fileName() const;
    QString packageFileName() const;
    QStringList projectPackageGuids() const;

    int addonPriority() const;
    void setAddonPriority(int priority);
    int softwareVersion() const;
    void setSoftwareVersion(int version);
    int maximumInstance() const;
    void setMaximumInstance(int maximum);
    bool isPack() const;
    void setPack(bool pack);
    bool isDebugPackage() const;
    void setDebugPackage(bool debug);
    bool isMasterSlave() const;
    void setMasterSlave(bool masterSlave);
    bool isOfficial() const;
    void setOfficial(bool official);
    QString guid() const;
    void setGuid(const QString& guid);
    QString author() const;
    void setAuthor(const QString& author);
    QString version() const;
    void setVersion(const QString& version);
    QString gameName() const;
    void setGameName(const QString& name);
    QString packagePath() const;
    void setPackagePath(const QString& path);
    QString depotPath() const;
    void setDepotPath(const QString& path);
    QString thumbnail() const;
    void setThumbnail(const QString& fileName);
    QString path() const;
    void setPath(const QString& path);
    QString serverPackageName() const;
    void setServerPackageName(const QString& name);
    QString descriptionLanguage() const;
    void setDescriptionLanguage(const QString& language);
    QStringList parentGuids() const;
    void setParentGuids(const QStringList& guids);
    void addParentGuid(const QString& guid);
    KNTilePackage* ownerPackage() const;
    // The block owns the thumbnail picture; a new one replaces and deletes the old one.
    QPixmap* thumbnailPixmap() const;
    void setThumbnailPixmap(QPixmap* picture);
    int packageType() const;
    void setPackageType(int type);
    QStringList presetKeys() const;
    void setPresetKeys(const QStringList& keys);
    QList<KNTilePackageInformation*> projectPackages() const;
    void setProjectPackages(const QList<KNTilePackageInformation*>& packages);
    QMap<QString, QString> descriptions() const;
    void setDescription(const QString& language, const QString& text);
    // The block owns its links.
    QList<KNTilePackageLink*> wwwLinks() const;
    void addLink(KNTilePackageLink* link);

private:
    int m_addonPriority = 2000000000;
    int m_softwareVersion = 0;
    int m_maximumInstance = 999;
    bool m_pack = false;
    bool m_debugPackage = false;
    bool m_masterSlave = false;
    bool m_official = false;
    QString m_guid;
    QString m_author;
    QString m_version;
    QString m_gameName;
    QString m_packagePath;
    QString m_depotPath;
    QString m_thumbnail;
    QString m_path;
    QString m_serverPackageName;
    QString m_descriptionLanguage;
    QStringList m_parentGuids;
    KNTilePackage* m_ownerPackage;
    QPixmap* m_thumbnailPicture = nullptr;
    int m_packageType = 1;
    QStringList m_presetKeys;
    QList<KNTilePackageInformation*> m_projectPackages;
    QMap<QString, QString> m_descriptions;
    QList<KNTilePackageLink*> m_links;
};
