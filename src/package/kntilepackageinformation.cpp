/*
 * Holds what is known about a package and derives answers from it, such as its kind, its instance
 * limit, whether this build supports it and the version text to show. The setters store single
 * values, and the derived methods work them out anew at each call, so they follow later changes.
 * Language codes are put in lower case on storing and on lookup. The thumbnail and the links
 * belong to the block, while the owner package and the project packages are only pointed to.
 */
#include "kntilepackageinformation.h"

#include "knpackageversion.h"
#include "knversion.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

// The program's build number, after the ";" of the version text: packages that need a
// later build are refused.
int programBuild()
{
    // Worked out once, at the first call. A text like "1.2;345" gives 345; without a ";" or with
    // something other than a number after it the build is 0.
    static const int build = QString::fromLatin1(VELMORA_VERSION_TEXT).section(QLatin1Char(';'), 1).toInt();
    return build;
}

} // namespace

QString KNTilePackageLink::label() const
{
    return m_label;
}

void KNTilePackageLink::setLabel(const QString& label)
{
    m_label = label;
}

QString KNTilePackageLink::url() const
{
    return m_url;
}

void KNTilePackageLink::setUrl(const QString& url)
{
    m_url = url;
}

KNTilePackageInformation::KNTilePackageInformation(KNTilePackage* owner)
    : m_ownerPackage(owner)
{
    // Author and version have no initial value in the class; they get their defaults here.
    reset();
}

KNTilePackageInformation::~KNTilePackageInformation()
{
    delete m_thumbnailPicture;
    // The project packages are not deleted here, as the block does not own them.
    qDeleteAll(m_links);
}

// The package type and the master-slave flag keep their values as well.
void KNTilePackageInformation::reset()
{
    m_maximumInstance = 999;
    m_addonPriority = 2000000000;
    m_softwareVersion = 0;
    m_version = QStringLiteral("1.0");
    m_author = QStringLiteral("Unknown");
    m_gameName.clear();
    m_pack = false;
    m_debugPackage = false;
    m_official = false;
    // Deletes the current picture, so a pointer taken earlier from thumbnailPixmap() must not be
    // used after a reset.
    setThumbnailPixmap(nullptr);
}

bool KNTilePackageInformation::isAddOn() const
{
    // One parent guid is enough to make the package an add-on.
    return !m_parentGuids.isEmpty();
}

bool KNTilePackageInformation::isCoreGenerator() const
{
    return m_packageType == 3 || m_packageType == 4;
}

// Folds types 3 and 4 into kind 2 and passes other types through: 1 stays 1, 4 becomes 2.
int KNTilePackageInformation::packageKind() const
{
    return isCoreGenerator() ? 2 : m_packageType;
}

// Tests the raw type and not packageKind(), so type 2 is held to one instance while types 3 and 4
// keep their stored maximum.
int KNTilePackageInformation::instanceLimit() const
{
    return m_packageType == 2 ? 1 : m_maximumInstance;
}

// A required build of -1 is accepted by any program. Otherwise it may be at most the program's
// own: at build 345 a package asking for 345 passes and one asking for 346 does not.
bool KNTilePackageInformation::isSupported() const
{
    return m_softwareVersion == -1 || m_softwareVersion <= programBuild();
}

int KNTilePackageInformation::serverNumber() const
{
    // The name is parsed again at each call, so a new server package name takes effect at once.
    return KNPackageVersion(m_serverPackageName).number;
}

int KNTilePackageInformation::serverVersion() const
{
    return KNPackageVersion(m_serverPackageName).version;
}

// An official package shows the version taken from its server package name, any other its own
// version text.
QString KNTilePackageInformation::versionText() const
{
    if (m_official)
        return KNPackageVersion(m_serverPackageName).displayText();
    // replace() changes the string in place, so it works on a copy and version() still returns the
    // stored text with its U+00D8 letters.
    QString text = m_version;
    return text.replace(QChar(0x00D8), QLatin1Char('O'));
}

QString KNTilePackageInformation::title() const
{
    return m_gameName + QStringLiteral(" - ") + m_version;
}

// Tries the asked language, then the package's description language; when that has no text either,
// the result is an empty string.
QString KNTilePackageInformation::description(const QString& language) const
{
    const auto found = m_descriptions.constFind(language.toLower());
    if (found != m_descriptions.constEnd())
        return found.value();
    return m_descriptions.value(m_descriptionLanguage);
}

// Taken from the package path, while packageFileName() uses the depot path, so the two can differ.
QString KNTilePackageInformation::fileName() const
{
    return QFileInfo(m_packagePath).fileName();
}

QString KNTilePackageInformation::packageFileName() const
{
    return QFileInfo(m_depotPath).fileName();
}

QStringList KNTilePackageInformation::projectPackageGuids() const
{
    QStringList guids;
    // Each entry is dereferenced, so the list must hold no null pointer and no package that has
    // been deleted.
    for (const KNTilePackageInformation* package : m_projectPackages)
        guids << package->guid();
    return guids;
}

int KNTilePackageInformation::addonPriority() const
{
    return m_addonPriority;
}

void KNTilePackageInformation::setAddonPriority(int priority)
{
    m_addonPriority = priority;
}

int KNTilePackageInformation::softwareVersion() const
{
    return m_softwareVersion;
}

void KNTilePackageInformation::setSoftwareVersion(int version)
{
    m_softwareVersion = version;
}

int KNTilePackageInformation::maximumInstance() const
{
    return m_maximumInstance;
}

void KNTilePackageInformation::setMaximumInstance(int maximum)
{
    m_maximumInstance = maximum;
}

bool KNTilePackageInformation::isPack() const
{
    return m_pack;
}

void KNTilePackageInformation::setPack(bool pack)
{
    m_pack = pack;
}

bool KNTilePackageInformation::isDebugPackage() const
{
    return m_debugPackage;
}

void KNTilePackageInformation::setDebugPackage(bool debug)
{
    m_debugPackage = debug;
}

bool KNTilePackageInformation::isMasterSlave() const
{
    return m_masterSlave;
}

void KNTilePackageInformation::setMasterSlave(bool masterSlave)
{
    m_masterSlave = masterSlave;
}

bool KNTilePackageInformation::isOfficial() const
{
    return m_official;
}

void KNTilePackageInformation::setOfficial(bool official)
{
    m_official = official;
}

QString KNTilePackageInformation::guid() const
{
    return m_guid;
}

void KNTilePackageInformation::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTilePackageInformation::author() const
{
    return m_author;
}

void KNTilePackageInformation::setAuthor(const QString& author)
{
    m_author = author;
}

QString KNTilePackageInformation::version() const
{
    return m_version;
}

void KNTilePackageInformation::setVersion(const QString& version)
{
    m_version = version;
}

QString KNTilePackageInformation::gameName() const
{
    return m_gameName;
}

void KNTilePackageInformation::setGameName(const QString& name)
{
    m_gameName = name;
}

QString KNTilePackageInformation::packagePath() const
{
    return m_packagePath;
}

void KNTilePackageInformation::setPackagePath(const QString& path)
{
    m_packagePath = path;
}

QString KNTilePackageInformation::depotPath() const
{
    return m_depotPath;
}

void KNTilePackageInformation::setDepotPath(const QString& path)
{
    m_depotPath = path;
}

QString KNTilePackageInformation::thumbnail() const
{
    return m_thumbnail;
}

void KNTilePackageInformation::setThumbnail(const QString& fileName)
{
    m_thumbnail = fileName;
}

QString KNTilePackageInformation::path() const
{
    return m_path;
}

void KNTilePackageInformation::setPath(const QString& path)
{
    m_path = path;
}

QString KNTilePackageInformation::serverPackageName() const
{
    return m_serverPackageName;
}

void KNTilePackageInformation::setServerPackageName(const QString& name)
{
    m_serverPackageName = name;
}

QString KNTilePackageInformation::descriptionLanguage() const
{
    return m_descriptionLanguage;
}

void KNTilePackageInformation::setDescriptionLanguage(const QString& language)
{
    // Must match the lower case keys of setDescription(), or the fallback in description() would
    // miss its text.
    m_descriptionLanguage = language.toLower();
}

QStringList KNTilePackageInformation::parentGuids() const
{
    return m_parentGuids;
}

void KNTilePackageInformation::setParentGuids(const QStringList& guids)
{
    m_parentGuids = guids;
}

void KNTilePackageInformation::addParentGuid(const QString& guid)
{
    // Guids are appended as they come; a repeated one is kept twice.
    m_parentGuids << guid;
}

KNTilePackage* KNTilePackageInformation::ownerPackage() const
{
    return m_ownerPackage;
}

QPixmap* KNTilePackageInformation::thumbnailPixmap() const
{
    return m_thumbnailPicture;
}

// Takes ownership of the picture; null just removes the current one.
void KNTilePackageInformation::setThumbnailPixmap(QPixmap* picture)
{
    // Setting the same picture again must not delete it, or the block would keep a dangling
    // pointer.
    if (picture == m_thumbnailPicture)
        return;
    delete m_thumbnailPicture;
    m_thumbnailPicture = picture;
}

int KNTilePackageInformation::packageType() const
{
    return m_packageType;
}

void KNTilePackageInformation::setPackageType(int type)
{
    m_packageType = type;
}

QStringList KNTilePackageInformation::presetKeys() const
{
    return m_presetKeys;
}

void KNTilePackageInformation::setPresetKeys(const QStringList& keys)
{
    m_presetKeys = keys;
}

QList<KNTilePackageInformation*> KNTilePackageInformation::projectPackages() const
{
    return m_projectPackages;
}

void KNTilePackageInformation::setProjectPackages(const QList<KNTilePackageInformation*>& packages)
{
    // Replaces the list only; packages that drop out of it are left alive for their owner.
    m_projectPackages = packages;
}

QMap<QString, QString> KNTilePackageInformation::descriptions() const
{
    return m_descriptions;
}

void KNTilePackageInformation::setDescription(const QString& language, const QString& text)
{
    // A later text for a language replaces the earlier one, and "EN" and "en" count as the same
    // language.
    m_descriptions.insert(language.toLower(), text);
}

QList<KNTilePackageLink*> KNTilePackageInformation::wwwLinks() const
{
    return m_links;
}

// Takes ownership, so a link has to be a heap object and may be added only once.
void KNTilePackageInformation::addLink(KNTilePackageLink* link)
{
    m_links << link;
}
