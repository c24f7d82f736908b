#pragma once

#include <QObject>

class KNTilePackage;

// Builds the current package of a project from the installed packages: empties it, merges
// the game and each add-on into it and finishes it, announcing both ends on the bus.
// Stateless: callers create one for each call.
class KNPackageLoader : public QObject
{
    Q_OBJECT

public:
    // Always true.
    bool clearPackage();
    // False when no installed package has the guid. The target keeps its own copy of the
    // installed package's information block, so that a rescan of the installed packages
    // leaves it whole.
    bool loadInstalledPackage(const QString& guid, int flags, KNTilePackage* target);
    bool loadMainPackage(const QString& guid, KNTilePackage* target);
    // Merges the add-on; the target's information block stays the game's and its add-on
    // list holds the add-on's block once.
    bool addAddOn(const QString& guid, KNTilePackage* target);
    // False when the finalisation refused the package (it is then empty).
    bool finishLoading();
};
