#pragma once

#include <QMap>
#include <QObject>
#include <QSize>
#include <QStringList>

class KNImageFragment;
class KNValueStore;

// A recipe of a report package that composes a picture fragment from package pictures, with
// the options the user sets before the picture is made.
class KNAssetCreator : public QObject
{
    Q_OBJECT

public:
    KNAssetCreator();

    QString guid() const;
    void setGuid(const QString& guid);
    QString name() const;
    void setName(const QString& name);
    // A bitmap reference.
    QString icon() const;
    void setIcon(const QString& icon);
    // The composition rendered for a fragment.
    QString render() const;
    void setRender(const QString& render);
    QString assetInternalGuid() const;
    void setAssetInternalGuid(const QString& guid);
    // (-1, -1) until the package gives one.
    QSize size() const;
    void setSize(const QSize& size);
    // Replaces an option of the same number.
    void addCreatorOption(int number, const QStringList& values);
    QMap<int, QStringList> creatorOptions() const;

private:
    QString m_guid;
    QString m_name;
    QString m_icon;
    QString m_render;
    QString m_assetInternalGuid;
    QSize m_size = QSize(-1, -1);
    QMap<int, QStringList> m_options;
};

// Makes, renders and registers the picture fragment that an asset creator's stored
// properties describe; null when it cannot. Asset creators come with the asset creator
// dialog; until then no fragment can be made.
KNImageFragment* buildImageFragment(KNValueStore* properties, bool render);
