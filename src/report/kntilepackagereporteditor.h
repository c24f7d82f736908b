#pragma once

#include <QStringList>
#include <QVariant>

class KNReportTemplate;
class KNTilePackage;
class KNValueStore;
class QSettings;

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
    // Joins the tokens of a "content" list: "{...}" integer expressions, "%...:..." package
    // values, "%guid" content editor texts and literal text. There are no content editors
    // yet, so their tokens add nothing; bullets stay as they are until bullet definitions
    // exist.
    QString composeText(const QStringList& tokens, bool bulletTables, const QVariant& context) const;

    // The report state of a project. Until report instances exist there is nothing to write
    // or restore: saving writes nothing, restoring takes ownership of the stores and drops
    // them, and linking succeeds.
    void save(QSettings& project);
    void restoreInstances(const QList<KNValueStore*>& stores);
    void restoreInstanceValues(KNValueStore* values);
    void assignOrphanPageItems();
    bool linkParentInstances();
    void applyCurrentInstance();
    void linkInstances();
    // Internal guids of picture fragments to render again once the report is shown.
    QStringList pendingFragments() const;
    void setPendingFragments(const QStringList& internalGuids);

private:
    KNTilePackage* owner;
    KNReportTemplate* reportTemplate;
    QStringList m_pendingFragments;
};
