#pragma once

#include "knqressourceprovider.h"

class KNTilePackage;

// The package's answer to rich-text documents: pictures named by a bitmap reference of the
// package. Objects of the report controller's content editors come with the report
// definitions.
class KNTilePackageRessourceProvider final : public KNQRessourceProvider
{
public:
    explicit KNTilePackageRessourceProvider(KNTilePackage* package);
    ~KNTilePackageRessourceProvider() = default;

    // Image requests (type 2) get the QPixmap of the bitmap reference; others nothing.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    KNTilePackage* package;
};
