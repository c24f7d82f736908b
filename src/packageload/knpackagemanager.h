#pragma once

#include <QList>
#include <QObject>

class KNTilePackage;
class KNTilePackageInformation;

// The registry of installed packages: the header of every packed file and package folder
// of the package folders, each in a package of its own, one per guid.
class KNPackageManager : public QObject
{
    Q_OBJECT

public:
    // Typed selectors of addOns.
    enum AddOnType {
        ADDON_GAME_DATA = 1,
        ADDON_REPORT_GENERATOR = 2
    };

    static KNPackageManager* instance();
    ~KNPackageManager() override;

    // Rescans the package folders; every package handed out earlier is deleted. Packages
    // that cannot be loaded or repeat a guid are left out with a warning. Always true.
    bool InitPackages();
    void clear();

    // Exact, case-sensitive guid.
    KNTilePackage* packageByGuid(const QString& guid) const;
    KNTilePackage* packageByNumber(int number) const;
    // With mainOnly, the packages that are no add-on, are master-slave or core generators.
    void games(QList<KNTilePackage*>& out, bool mainOnly) const;
    // The add-ons of game admitted by typeFlags, by game name, then by registration order.
    void addOns(QList<KNTilePackage*>& out, KNTilePackage* game, int typeFlags) const;
    void addOnInformations(QList<KNTilePackageInformation*>& out, KNTilePackageInformation* gameInformation,
                           int typeFlags) const;

private:
    KNPackageManager();

    QList<KNTilePackage*> packages;
};
