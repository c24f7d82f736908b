/*
 * Keeps an effect's settings by key and, on update, feeds them to the generator and renders into a
 * pixmap held by the resource manager's current package. The guid ties the steps together: set it
 * before registerPlaceholder(), which files the bitmap under it, as generate() looks the bitmap up
 * by the same guid. Without a generator, registerPlaceholder() and update() do nothing.
 */
#include "kneffect.h"

#include "knressourcemanager.h"
#include "kntextmishmasheffect.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagereporteditor.h"
#include "knvalueresolver.h"

#include <QPixmap>

namespace {

const int kTextMishmash = 1;

} // namespace

KNEffect::KNEffect(KNTilePackage* package, int type)
    : type(type)
    , package(package)
    , m_generator(type == kTextMishmash ? new KNTextMishmashEffect : nullptr)
{
}

KNEffect::~KNEffect()
{
    delete m_generator;
}

QString KNEffect::guid() const
{
    return m_guid;
}

void KNEffect::setGuid(const QString& guid)
{
    m_guid = guid;
}

KNTextMishmashEffect* KNEffect::generator() const
{
    return m_generator;
}

void KNEffect::setProperty(const QString& key, const QVariant& value)
{
    properties.insert(key, value);
}

void KNEffect::registerPlaceholder()
{
    if (!m_generator)
        return;
    auto* placeholder = new QPixmap(100, 100);
    placeholder->fill(Qt::transparent);
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setGuid(m_guid);
    bitmap->setPixmap(placeholder);
    KNRessourceManager::instance()->tilePackage()->setBitmap(m_guid, bitmap);
}

void KNEffect::update()
{
    if (m_generator)
        generate();
}

// Needs a generator, which update() checks before calling.
void KNEffect::generate()
{
    KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() == QLatin1String("content")) {
            const KNTilePackageReportEditor* editor = current->reportEditor();
            m_generator->setText(editor ? editor->composeText(it.value().toStringList(), false, QVariant()) : QString());
        } else if (it.key() == QLatin1String("offset")) {
            // The two empty strings make items 0 and 1 exist for short lists: a lone "5" yields
            // "5" and "".
            const QStringList items = it.value().toStringList() + QStringList{QString(), QString()};
            m_generator->setOffset(KNValueResolver(package).resolvePoint(items.at(0), items.at(1), QVariant()));
        }
    }
    // Draws into the existing pixmap in place; without a bitmap or pixmap, nothing is rendered.
    KNTilePackageBitmap* bitmap = current->resolveBitmap(m_guid, false, nullptr);
    if (bitmap && bitmap->pixmap())
        m_generator->render(*bitmap->pixmap());
}
