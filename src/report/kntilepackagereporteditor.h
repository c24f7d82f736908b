#pragma once

class KNReportTemplate;
class KNTilePackage;

// The report controller of a report package, owned by that package. Layouts, content
// editors and instances come with the report engine.
class KNTilePackageReportEditor
{
public:
    explicit KNTilePackageReportEditor(KNTilePackage* owner);
    virtual ~KNTilePackageReportEditor();
    KNTilePackageReportEditor(const KNTilePackageReportEditor&) = delete;
    KNTilePackageReportEditor& operator=(const KNTilePackageReportEditor&) = delete;

    KNTilePackage* package() const;
    // Exists for the controller's whole life.
    KNReportTemplate* templateConfiguration() const;
    // Sets up the first report instance once the project's packages are finalised. There are
    // no instances yet, so there is nothing to set up.
    bool initializeInstances();

private:
    KNTilePackage* owner;
    KNReportTemplate* reportTemplate;
};
