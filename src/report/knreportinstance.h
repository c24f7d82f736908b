#pragma once

#include <QPixmap>
#include <QStringList>
#include <QVariant>

class KNTemplateModel;
class KNTilePackageReportEditor;
class KNValueStore;

// One filled-in copy of a package's report. Editor values live under eight-digit keys; the
// keys "90000001" to "90000006" carry the instance's identity, page, model, thumbnail,
// visibility and parent link, each as the list ("instance", name, value).
class KNReportInstance
{
public:
    static const QString KEY_GUID;
    static const QString KEY_PAGE_GUID;
    static const QString KEY_MODEL;
    static const QString KEY_THUMBNAIL;
    static const QString KEY_VISIBILITY;
    static const QString KEY_PARENT_INSTANCE;

    explicit KNReportInstance(KNTilePackageReportEditor* owner);
    ~KNReportInstance();
    KNReportInstance(const KNReportInstance&) = delete;
    KNReportInstance& operator=(const KNReportInstance&) = delete;

    bool isVisible() const;
    void setVisible(bool visible);
    // The instance's own store.
    KNValueStore* properties() const;
    // Takes the store over, deleting the one held before.
    void setProperties(KNValueStore* store);
    void releaseProperties();

    void setGuid(const QString& guid);
    QString guid() const;
    void setPageGuid(const QString& guid);
    QString pageGuid() const;
    void setModel(KNTemplateModel* model);
    // Looked up by the stored guid among the controller's models.
    KNTemplateModel* model() const;
    // False, changing nothing, when the parent's chain leads back to this instance.
    bool setParentInstance(KNReportInstance* parent);
    KNReportInstance* parentInstance() const;
    // The number of the report page the instance stands for; 0 when no page has its guid.
    int pageNumber() const;
    // Fits the page picture centred into a transparent 128 x 128 thumbnail.
    void setThumbnail(const QPixmap* page);
    QPixmap thumbnail() const;
    void copyValuesFrom(const KNReportInstance& other);

    // Editor values go to the parent's store when there is a parent.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    QStringList keys() const;
    // Removes the editor values and keeps every other key.
    void clearValues();
    // The direct parent's own store, else the own store.
    KNValueStore* valueStore() const;

private:
    void setReserved(const QString& key, const QString& name, const QVariant& value);
    QString reservedText(const QString& key) const;
    // The instance whose own store holds the editor values.
    const KNReportInstance* effective() const;

    bool visible = true;
    KNValueStore* m_properties;
    KNTilePackageReportEditor* owner;
    KNReportInstance* m_parentInstance = nullptr;
    KNTemplateModel* m_model = nullptr;
};
