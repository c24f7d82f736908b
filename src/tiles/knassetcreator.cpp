#include "knassetcreator.h"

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
QMap<int, QStringList> KNAssetCreator::creatorOptions() const { return m_options; }

KNImageFragment* buildImageFragment(KNValueStore* properties, bool render)
{
    Q_UNUSED(properties)
    Q_UNUSED(render)
    return nullptr;
}
