#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class KNTextMishmashEffect;
class KNTilePackage;

// A picture effect of a report package, shown as the package bitmap of its guid. Type 1
// (Text Mishmash) is the only kind; it owns its generator.
class KNEffect
{
public:
    KNEffect(KNTilePackage* package, int type);
    ~KNEffect();
    KNEffect(const KNEffect&) = delete;
    KNEffect& operator=(const KNEffect&) = delete;

    QString guid() const;
    void setGuid(const QString& guid);
    // Null for kinds without a generator.
    KNTextMishmashEffect* generator() const;

    void setProperty(const QString& key, const QVariant& value);
    // A transparent 100 x 100 bitmap under the guid in the current package, shown until the
    // first update.
    void registerPlaceholder();
    void update();
    // Composes "content" into the generator's text, applies "offset" and draws into the
    // current package's bitmap of the guid.
    void generate();

private:
    int type;
    QString m_guid;
    KNTilePackage* package;
    QMap<QString, QVariant> properties;
    KNTextMishmashEffect* m_generator;
};
