/*
 * Builds the input for the dialog tests: the text of a saved board, and a small installable
 * package on disk. writeProject() turns a Project's fields into text through projectText() and
 * writes it to the given path, while installPackage() fills a folder and has the package manager
 * read the packages again. The guid ties the two together: a project's game and addOns match a
 * package only if installPackage() was called with the same guid. Both report failure by returning
 * false.
 */
#pragma once

#include "knpackagemanager.h"
#include "velmoratest.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Project files and installed packages for the start page tests, written as the program's
// project writer and package authors write them.
namespace ProjectFixture {

struct Project
{
    QByteArray reference = "Velmora file";
    int version = 6;            // 0 leaves the key out
    QByteArray lastSave = "03/14/2026 09:26";
    QByteArray game = "castle_game";
    QList<QByteArray> addOns;
    QSize board = QSize(20, 15);
};

inline QByteArray projectText(const Project& project)
{
    QByteArray text = "[Global]\nguid=BOARDSCRIPTSAV\nreference=" + project.reference + "\n";
    if (project.version)
        text += "save_file_version=" + QByteArray::number(project.version) + "\n";
    // An empty date leaves the key out altogether, as version 0 does for its key.
    if (!project.lastSave.isEmpty())
        text += "last_save=" + project.lastSave + "\n";
    text += "name=Saved board\n\n[Board_configuration]\nboard_size=" + QByteArray::number(project.board.width()) + ", "
            + QByteArray::number(project.board.height()) + "\n\n[Packages]\npackage_guid=" + project.game + "\n";
    // Keys count from 1: add-ons towers and moats become add_package_guid_1=towers and
    // add_package_guid_2=moats.
    for (int i = 0; i < project.addOns.size(); ++i)
        text += "add_package_guid_" + QByteArray::number(i + 1) + "=" + project.addOns.at(i) + "\n";
    return text;
}

inline bool writeProject(const QString& path, const Project& project = Project())
{
    return VelmoraTestEnvironment::writeFile(path, projectText(project));
}

// A package folder under data/packages with a thumbnail of one colour; the packages are
// registered again afterwards.
inline bool installPackage(const VelmoraTestEnvironment& env, const QByteArray& guid, const QByteArray& name,
                           const QByteArray& type = QByteArray(), const QColor& thumbnail = QColor(40, 120, 200))
{
    const QString folder = env.path("data/packages/" + QString::fromLatin1(guid));
    QByteArray description = "[package]\nguid=" + guid + "\ngame_name=" + name + "\nauthor=Velmora tests\nversion=1.0\n"
                             + "thumbnail=thumb.png\n";
    if (!type.isEmpty())
        description += "package_type=" + type + "\n";
    QImage picture(150, 55, QImage::Format_ARGB32);
    picture.fill(thumbnail);
    // The chain stops at the first failure, so packages are registered only once the files are
    // complete. QImage::save() creates no folders, so the picture comes after the text files.
    return VelmoraTestEnvironment::writeFile(folder + "/description.ini", description)
           && VelmoraTestEnvironment::writeFile(folder + "/content_1.ini",
                                                "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n")
           && picture.save(folder + "/thumb.png") && KNPackageManager::instance()->InitPackages();
}

} // namespace ProjectFixture
