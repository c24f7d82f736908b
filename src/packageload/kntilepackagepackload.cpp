// The packed-file entry point of KNTilePackage: a pack is unpacked into a temporary folder
// that lives as long as the load, and that folder is loaded like any package folder.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knpackage.h"
#include "knressourcemanager.h"
#include "kntilepackageinformation.h"

#include <QFileInfo>

namespace {

KNLogger* packBlock()
{
    KNLogger* log = KNRessourceManager::instance()->logger();
    log->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Load package from pack")});
    return log;
}

} // namespace

bool KNTilePackage::loadFromPack(const QString& packFile, int flags, KNTilePackageInformation* information)
{
    if (!(flags & LOAD_KEEP_CONTENT))
        reset();
    if (information)
        setInformation(information);

    const QString path = QFileInfo(packFile).absoluteFilePath();
    KNLogger* log = packBlock();
    if (!QFileInfo::exists(path))
        return log->error(QStringLiteral("\"") + path + QStringLiteral("\" doesn't exists!"), false);

    log->information(QStringLiteral("Opening package (pack file) : \"") + path + QStringLiteral("\""));
    m_information->setPackagePath(path);
    // Known from the start, so that messages of the load name the package, not its unpack folder.
    m_information->setPack(true);

    KNPackage pack;
    if (!pack.readPackage(this, flags & LOAD_HEADER_ONLY, QString(), QString(), QString()))
        return packBlock()->error(QStringLiteral("\"") + path + QStringLiteral("\" : cannot uncompress."), false);

    m_information->setDepotPath(pack.temporaryPath());
    log->information(QStringLiteral("Depot path : \"") + m_information->depotPath() + QStringLiteral("\""));

    if (!loadFromDirectory(pack.temporaryPath(), flags | LOAD_KEEP_CONTENT, nullptr))
        return packBlock()->error(QStringLiteral("\"") + path + QStringLiteral("\" : cannot load!"), false);

    m_information->setPack(true);
    m_information->setPackagePath(path);
    packBlock()->information(QStringLiteral("Package uncompressed and ready."));
    return true;
}
