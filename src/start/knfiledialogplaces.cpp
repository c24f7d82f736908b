/*
 * Builds the sidebar and history of a file dialog from standard folders, folders in the settings
 * and mounted volumes. prepareFileDialog() drives the rest: mountedVolumes() copies the system's
 * data into plain structs, usableVolumeRoots() filters them and fileDialogPlaces() puts the result
 * after the folders. The filter reads nothing but those structs, so it gives the same answer for
 * the same list.
 */
#include "knfiledialogplaces.h"

#include "knplaintext.h"
#include "knsettingsmanager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

namespace {

// File systems that hold no user files: kernel views, memory and container layers, and
// read-only package images.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> pseudo{
        "proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "overlay", "squashfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "debugfs", "tracefs", "mqueue", "hugetlbfs", "fusectl", "configfs", "bpf", "autofs",
        "binfmt_misc", "efivarfs", "ramfs", "nsfs", "rpc_pipefs", "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse"};
    // The whole type name must match: fuse.portal is excluded, fuseblk is not.
    return pseudo.contains(type);
}

} // namespace

QList<KNVolumeInfo> mountedVolumes()
{
    QList<KNVolumeInfo> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& storage : mounted) {
        KNVolumeInfo volume;
        volume.rootPath = storage.rootPath();
        volume.device = storage.device();
        volume.fileSystemType = storage.fileSystemType();
        volume.valid = storage.isValid();
        volume.ready = storage.isReady();
        volume.readOnly = storage.isReadOnly();
        volumes << volume;
    }
    return volumes;
}

QStringList usableVolumeRoots(const QList<KNVolumeInfo>& volumes)
{
    QStringList roots;
    for (const KNVolumeInfo& volume : volumes) {
        // These tests hold for "/" as well. A mount point listed twice is offered once, at its
        // first usable position.
        if (!volume.valid || !volume.ready || volume.readOnly || roots.contains(volume.rootPath))
            continue;
        // The root is offered whatever it is mounted from (a container's root is an overlay).
        const bool root = volume.rootPath == QLatin1String("/");
        // For example, ext4 on /dev/sdb1 passes, squashfs on /dev/loop0 fails by its type, and a
        // tmpfs whose device is "tmpfs" fails on the prefix.
        if (root || (volume.device.startsWith("/dev/") && !isPseudoFileSystem(volume.fileSystemType)))
            roots << volume.rootPath;
    }
    return roots;
}

QStringList fileDialogPlaces(const QStringList& volumeRoots)
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    QStringList places{QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    const bool skipMissing = settings->value(KNSettingsManager::SET_INVALIDDIRECTORY).toBool();
    // One folder per line. An empty setting splits into a single empty string, which the loop
    // drops.
    const QStringList preferred = settings->value(KNSettingsManager::SET_DIRECTORIES).toString().split(QLatin1Char('\n'));
    for (const QString& folder : preferred) {
        // Missing folders are dropped only when the setting asks for it; the desktop and documents
        // folders are not tested.
        if (folder.isEmpty() || (skipMissing && !QFileInfo::exists(folder)))
            continue;
        places << folder;
    }
    return places + volumeRoots;
}

void prepareFileDialog(QFileDialog* dialog)
{
    // The sidebar and history set below belong to Qt's own dialog, which a native one would
    // replace.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    KNPlainText::showMessagesAsWritten(dialog);
    const QStringList roots = usableVolumeRoots(mountedVolumes());
    QList<QUrl> urls;
    for (const QString& place : fileDialogPlaces(roots))
        urls << QUrl::fromLocalFile(place);
    QStringList history;
    for (const QString& root : roots)
        history << QFileInfo(root).absolutePath();
    dialog->setSidebarUrls(urls);
    dialog->setHistory(history);
}
