#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;

// What the file dialogs need to know of a mounted volume.
struct KNVolumeInfo
{
    QString rootPath;
    QByteArray device;
    QByteArray fileSystemType;
    bool valid = false;
    bool ready = false;
    bool readOnly = false;
};

// The mounted volumes as the system lists them.
QList<KNVolumeInfo> mountedVolumes();

// The roots the file dialogs offer: "/" and volumes on devices that can be written, in list
// order; never pseudo file systems (proc, sysfs, tmpfs, overlay below "/", squashfs ...).
QStringList usableVolumeRoots(const QList<KNVolumeInfo>& volumes);

// The sidebar places: desktop, documents, the preferred folders of the settings, then the
// usable volume roots.
QStringList fileDialogPlaces(const QStringList& volumeRoots);

// The set-up shared by the program's own open and save dialogs: not native, sidebar places
// and the volume roots as history.
void prepareFileDialog(QFileDialog* dialog);
