#include "kntilepackagereporteditor.h"

#include "knreporttemplate.h"

KNTilePackageReportEditor::KNTilePackageReportEditor(KNTilePackage* owner)
    : owner(owner)
    , reportTemplate(new KNReportTemplate)
{
}

KNTilePackageReportEditor::~KNTilePackageReportEditor()
{
    delete reportTemplate;
}

KNTilePackage* KNTilePackageReportEditor::package() const
{
    return owner;
}

KNReportTemplate* KNTilePackageReportEditor::templateConfiguration() const
{
    return reportTemplate;
}

bool KNTilePackageReportEditor::initializeInstances()
{
    return true;
}
