#pragma once

#include "knqressourceprovider.h"

class KNTilePackage;

// The package's answer to rich-text documents: bullets, editor icons and spacers of the
// report texts, drop caps of the content editors, and pictures named by a bitmap reference
// of the package. An invalid answer lets the document use its own resources.
class KNTilePackageRessourceProvider final : public KNQRessourceProvider
{
public:
    explicit KNTilePackageRessourceProvider(KNTilePackage* package);
    ~KNTilePackageRessourceProvider() = default;

    // Image requests (type 2) only; the answer is a QPixmap.
    QVariant loadResource(int type, const QUrl& name) override;
    // Drop caps (type 1) by content editor guid, as a void* to the definition.
    QVariant loadObject(int type, const QUrl& name) override;
    QString filterText(const QString& text, KNReportSectionBloc* bloc) override;

private:
    KNTilePackage* package;
};
