#pragma once

#include "../package/packageundertest.h"
#include "knressourcemanager.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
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

// A generated item of 40 x 20 at the position; hits are tested on its picture.
inline KNReportPageItem* newPageItem(const QString& name, const QPoint& position)
{
    auto* item = new KNReportPageItem;
    item->setName(name);
    item->setPosition(position);
    auto* bloc = new KNReportSectionBloc;
    bloc->setFloating(true);
    bloc->setSize(QSize(40, 20));
    bloc->setType(KNReportSectionBloc::BLOC_IMAGE);
    item->setBloc(bloc);
    item->setPixmap(new QPixmap(solid(QSize(40, 20), kRed)));
    return item;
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
