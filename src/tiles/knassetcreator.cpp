/*
 * Keeps the data of a picture recipe and turns a stored set of properties into a registered
 * picture fragment. KNAssetCreatorDialog::ok() fills such a set from a recipe and passes it to
 * buildImageFragment(), which sets the package defines, renders the composition and hands the
 * result to the report editor. The current package is looked up on each call, so no pointer to it
 * is kept here.
 */
#include "knassetcreator.h"

#include "knglobalmanager.h"
#include "knimagefragment.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagereporteditor.h"
#include "knvaluestore.h"

#include <QPixmap>

// The placeholder serves as the dialog title until setName() replaces it.
KNAssetCreator::KNAssetCreator()
    : m_name(tr("Please add a name, it's better!"))
{
}

QString KNAssetCreator::guid() const { return m_guid; }
void KNAssetCreator::setGuid(const QString& guid) { m_guid = guid; }
QString KNAssetCreator::name() const { return m_name; }
void KNAssetCreator::setName(const QString& name) { m_name = name; }
QString KNAssetCreator::icon() const { return m_icon; }
void KNAssetCreator::setIcon(const QString& icon) { m_icon = icon; }
QString KNAssetCreator::render() const { return m_render; }
void KNAssetCreator::setRender(const QString& render) { m_render = render; }
QString KNAssetCreator::assetInternalGuid() const { return m_assetInternalGuid; }
void KNAssetCreator::setAssetInternalGuid(const QString& guid) { m_assetInternalGuid = guid; }
QSize KNAssetCreator::size() const { return m_size; }
void KNAssetCreator::setSize(const QSize& size) { m_size = size; }
void KNAssetCreator::addCreatorOption(int number, const QStringList& values) { m_options.insert(number, values); }
// QMap sorts by key, so options added as 20 and then 10 are offered in the order 10, 20.
QMap<int, QStringList> KNAssetCreator::creatorOptions() const { return m_options; }

QPixmap* KNAssetCreator::iconPixmap() const
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageBitmap* bitmap = package ? package->resolveBitmap(m_icon, true, nullptr) : nullptr;
    if (bitmap && bitmap->pixmap())
        return bitmap->pixmap();
    // KNAssetCreatorDialog dereferences the result, so a missing package, bitmap or pixmap needs
    // this fallback.
    return KNGlobalManager::instance()->defaultPicture();
}

KNImageFragment* buildImageFragment(KNValueStore* properties)
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* report = package ? package->reportEditor() : nullptr;
    if (!properties || !report)
        return nullptr;
    // Numbers start at 1 and must have no gap: with value_1 and value_3 stored, reading stops
    // after the first.
    for (int n = 1;; ++n) {
        const QString key = QStringLiteral("value_%1").arg(n);
        if (!properties->contains(key))
            break;
        const QStringList value = properties->value(key).toStringList();
        // An entry is [content editor name, define name, value]. Any other length ends the build,
        // and defines set from earlier entries stay set.
        if (value.size() != 3)
            return nullptr;
        package->setDefine(value.at(1), QVariant(value.at(2)));
    }
    // These three are required, while the internal guid further down may be empty.
    const QString fragmentGuid = properties->value(QStringLiteral("fragment_guid")).toString();
    const QString composer = properties->value(QStringLiteral("composer_guid")).toString();
    const QString creatorGuid = properties->value(QStringLiteral("creator_guid")).toString();
    if (fragmentGuid.isEmpty() || composer.isEmpty() || creatorGuid.isEmpty())
        return nullptr;
    KNTilePackageComposition* composition = package->composition(composer);
    const KNAssetCreator* creator = report->assetCreator(creatorGuid);
    if (!composition || !creator)
        return nullptr;

    // Allocated after the checks, so the early returns have nothing to free.
    auto* fragment = new KNImageFragment;
    fragment->setInternalGuid(properties->value(QStringLiteral("fragment_internal_guid")).toString());
    // The fragment keeps its own copy, so the caller's store may be a local variable.
    fragment->properties()->copyFrom(*properties);
    fragment->setGuid(fragmentGuid);
    fragment->setKind(KNImageFragment::KIND_CREATED);
    QPixmap picture;
    composition->render(&picture);
    fragment->setPixmap(picture);
    // A size of (-1, -1) means none was given, and the rendered picture's size is used.
    fragment->setSize(creator->size() == QSize(-1, -1) ? picture.size() : creator->size());
    // A registered fragment of that guid takes the picture and the new record is deleted.
    report->addImageFragment(fragment);
    // The new record may be gone by now, so the registered fragment is looked up by guid.
    return report->imageFragment(fragmentGuid);
}
