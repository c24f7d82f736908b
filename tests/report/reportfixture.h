#pragma once

#include "../package/packageundertest.h"
#include "knressourcemanager.h"
#include "kntilepackagereporteditor.h"

#include <QColor>
#include <QPixmap>

const QColor kRed(220, 30, 30);

// A picture of one colour, as a package bitmap would be.
inline QPixmap solid(const QSize& size, const QColor& color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Gives the current package a new report controller, as a loaded report package has one.
inline KNTilePackageReportEditor* attachReportController()
{
    // The controller slot is reached through the test class, without treating the package as one.
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* KNTilePackage::*slot = &PackageUnderTest::reportEditorObject;
    delete (package->*slot);
    package->*slot = new KNTilePackageReportEditor(package);
    return package->*slot;
}

inline void detachReportController()
{
    // The controller slot is reached through the test class, without treating the package as one.
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* KNTilePackage::*slot = &PackageUnderTest::reportEditorObject;
    delete (package->*slot);
    package->*slot = nullptr;
}
