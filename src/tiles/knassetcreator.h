#pragma once

#include <QMap>
#include <QObject>
#include <QSize>
#include <QStringList>

class KNImageFragment;
class KNValueStore;
class QPixmap;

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
    // [content editor name, define name] by option number; a number given again replaces it.
    void addCreatorOption(int number, const QStringList& values);
    QMap<int, QStringList> creatorOptions() const;
    // The icon's picture in the current package, or the default picture; not owned.
    QPixmap* iconPixmap() const;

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
// properties describe ("value_1", "value_2", ... set the package defines first); null when
// it cannot. A fragment of a registered guid gives the registered one its new picture and is
// the result.
KNImageFragment* buildImageFragment(KNValueStore* properties);
