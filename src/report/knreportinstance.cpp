/*
 * Keeps all that an instance knows in one KNValueStore, where reserved entries and editor values
 * lie side by side under different keys. Guid, page guid, model, parent link and thumbnail go
 * through setReserved into the instance's own store. Editor values go through effective(), which
 * climbs the parent links to the root, so chained instances share one set of values. The store
 * must exist for nearly every call: after releaseProperties only setProperties with a non-null
 * store brings one back.
 */
#include "knreportinstance.h"

#include "knfitrectcentered.h"
#include "knreport.h"
#include "knressourcemanager.h"
#include "kntemplatemodel.h"
#include "kntilepackage.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"

#include <QPainter>

// These keys all lie above 90000000, the bound isEditorValueKey tests, which is why clearValues
// spares them. A further reserved key has to lie there too.
const QString KNReportInstance::KEY_GUID = QStringLiteral("90000001");
const QString KNReportInstance::KEY_PAGE_GUID = QStringLiteral("90000002");
const QString KNReportInstance::KEY_MODEL = QStringLiteral("90000003");
const QString KNReportInstance::KEY_THUMBNAIL = QStringLiteral("90000004");
const QString KNReportInstance::KEY_VISIBILITY = QStringLiteral("90000005");
const QString KNReportInstance::KEY_PARENT_INSTANCE = QStringLiteral("90000006");

namespace {

const int kThumbnailSide = 128;

// Eight number characters below the reserved range.
bool isEditorValueKey(const QString& key)
{
    if (key.size() != 8)
        return false;
    // Turns down signs and spaces, which toInt would accept: "+1234567" also has eight characters.
    for (const QChar c : key) {
        if (!c.isNumber())
            return false;
    }
    bool ok = false;
    const int number = key.toInt(&ok);
    // isNumber also lets through characters such as a fraction sign, which toInt cannot read, so
    // ok is needed. "00000012" gives 12 and passes; "90000001" does not.
    return ok && number < 90000000;
}

} // namespace

KNReportInstance::KNReportInstance(KNTilePackageReportEditor* owner)
    : m_properties(new KNValueStore)
    , owner(owner)
{
}

KNReportInstance::~KNReportInstance()
{
    releaseProperties();
}

void KNReportInstance::releaseProperties()
{
    delete m_properties;
    m_properties = nullptr;
}

bool KNReportInstance::isVisible() const
{
    return visible;
}

void KNReportInstance::setVisible(bool isVisible)
{
    visible = isVisible;
}

KNValueStore* KNReportInstance::properties() const
{
    return m_properties;
}

void KNReportInstance::setProperties(KNValueStore* store)
{
    // Handing back the store already held must not delete it.
    if (store == m_properties)
        return;
    delete m_properties;
    m_properties = store ? store : new KNValueStore;
}

// Text is stored as a string list; other values, such as a pixmap, need a variant list to keep
// their type.
void KNReportInstance::setReserved(const QString& key, const QString& name, const QVariant& value)
{
    if (value.userType() == QMetaType::QString)
        m_properties->insert(key, QStringList{QStringLiteral("instance"), name, value.toString()});
    else
        m_properties->insert(key, QVariantList{QStringLiteral("instance"), name, value});
}

QString KNReportInstance::reservedText(const QString& key) const
{
    // Three empty strings are appended so that index 2 exists even for a missing or short entry,
    // which then reads as empty text.
    const QStringList items = m_properties->value(key).toStringList() + QStringList{QString(), QString(), QString()};
    return items.at(2);
}

void KNReportInstance::setGuid(const QString& guid)
{
    setReserved(KEY_GUID, QStringLiteral("guid"), guid);
}

QString KNReportInstance::guid() const
{
    return reservedText(KEY_GUID);
}

void KNReportInstance::setPageGuid(const QString& guid)
{
    setReserved(KEY_PAGE_GUID, QStringLiteral("page_guid"), guid);
}

QString KNReportInstance::pageGuid() const
{
    return reservedText(KEY_PAGE_GUID);
}

void KNReportInstance::setModel(KNTemplateModel* model)
{
    m_model = model;
    setReserved(KEY_MODEL, QStringLiteral("model"), model ? model->guid() : QString());
}

KNTemplateModel* KNReportInstance::model() const
{
    // Goes by the stored guid on each call, so a store brought in by setProperties decides the
    // model as well.
    const QString guid = reservedText(KEY_MODEL);
    if (guid.isEmpty() || !owner)
        return nullptr;
    return owner->templateModel(guid);
}

bool KNReportInstance::setParentInstance(KNReportInstance* parent)
{
    // Value calls walk up the chain, so it must end.
    for (const KNReportInstance* link = parent; link; link = link->m_parentInstance) {
        if (link == this)
            return false;
    }
    // The link is a plain pointer that effective() follows, so the parent must outlive it. The
    // stored guid is the parent's at this moment and does not follow a later setGuid.
    m_parentInstance = parent;
    setReserved(KEY_PARENT_INSTANCE, QStringLiteral("parent_instance"), parent ? parent->guid() : QString());
    return true;
}

KNReportInstance* KNReportInstance::parentInstance() const
{
    return m_parentInstance;
}

int KNReportInstance::pageNumber() const
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* controller = package ? package->reportEditor() : nullptr;
    // Page numbers start at 0, so this result looks the same as the first page.
    if (!controller)
        return 0;
    return controller->report()->pageNumberOfGuid(pageGuid());
}

void KNReportInstance::setThumbnail(const QPixmap* page)
{
    if (!page)
        return;
    const QRect box(0, 0, kThumbnailSide, kThumbnailSide);
    // A 600 x 800 page becomes 96 x 128, which leaves 32 columns of the box transparent.
    const QPixmap scaled = page->scaled(box.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    QPixmap thumbnail(box.size());
    thumbnail.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the store.
        QPainter painter(&thumbnail);
        painter.drawPixmap(fitRectCentered(scaled.rect(), box), scaled);
    }
    setReserved(KEY_THUMBNAIL, QStringLiteral("pixmap"), QVariant::fromValue(thumbnail));
}

QPixmap KNReportInstance::thumbnail() const
{
    if (!m_properties->contains(KEY_THUMBNAIL))
        return QPixmap();
    const QVariantList items = m_properties->value(KEY_THUMBNAIL).toList();
    if (items.size() != 3)
        return QPixmap();
    return items.at(2).value<QPixmap>();
}

void KNReportInstance::copyValuesFrom(const KNReportInstance& other)
{
    if (&other != this)
        m_properties->copyFrom(*other.m_properties);
}

// With C linked to B and B to A, all three yield A. The loop ends because setParentInstance
// refuses cycles.
const KNReportInstance* KNReportInstance::effective() const
{
    const KNReportInstance* instance = this;
    while (instance->m_parentInstance)
        instance = instance->m_parentInstance;
    return instance;
}

QVariant KNReportInstance::value(const QString& key, const QVariant& defaultValue) const
{
    return effective()->m_properties->value(key, defaultValue);
}

void KNReportInstance::setValue(const QString& key, const QVariant& value)
{
    // The const result covers the store pointer, not the store behind it, so writing is allowed
    // here.
    effective()->m_properties->insert(key, value);
}

QStringList KNReportInstance::keys() const
{
    return effective()->m_properties->keys();
}

void KNReportInstance::clearValues()
{
    KNValueStore* store = effective()->m_properties;
    // The keys are listed first because the loop removes entries. With a parent, this empties the
    // values of every instance that shares the root.
    const QStringList storedKeys = store->keys();
    for (const QString& key : storedKeys) {
        if (isEditorValueKey(key))
            store->remove(key);
    }
}

KNValueStore* KNReportInstance::valueStore() const
{
    return m_parentInstance ? m_parentInstance->m_properties : m_properties;
}
