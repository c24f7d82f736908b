#include "knrenderedboardbuilder.h"

#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"

#include <QPixmap>

namespace {

const char kBitmapGuid[] = "{VLM}rendered_board";

KNTilePackageBitmap* publishedBitmap()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->resolveBitmap(QLatin1String(kBitmapGuid), false, nullptr) : nullptr;
}

} // namespace

KNRenderedBoardBuilder::KNRenderedBoardBuilder()
    : m_picture(new QPixmap(QStringLiteral(":/Korvane/help_faq")))
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package)
        return;
    // Shared: the bitmap shows the builder's picture and never deletes it.
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setShared(1);
    bitmap->setGuid(QLatin1String(kBitmapGuid));
    package->setBitmap(QLatin1String(kBitmapGuid), bitmap);
    publish();
}

KNRenderedBoardBuilder::~KNRenderedBoardBuilder()
{
    // The package keeps the bitmap: it must not show a deleted picture.
    KNTilePackageBitmap* bitmap = publishedBitmap();
    if (bitmap && bitmap->pixmap() == m_picture)
        bitmap->setPixmap(nullptr);
    delete m_picture;
}

QPixmap* KNRenderedBoardBuilder::pixmap()
{
    if (!m_picture)
        build();
    return m_picture;
}

void KNRenderedBoardBuilder::invalidate()
{
    delete m_picture;
    m_picture = nullptr;
    publish();
}

void KNRenderedBoardBuilder::build()
{
    delete m_picture;
    m_picture = new QPixmap(1 + m_margins.left() + m_margins.right(), 1 + m_margins.top() + m_margins.bottom());
    m_picture->fill(Qt::transparent);
    publish();
}

QMargins KNRenderedBoardBuilder::margins() const
{
    return m_margins;
}

void KNRenderedBoardBuilder::setMargins(const QMargins& margins)
{
    m_margins = margins;
}

void KNRenderedBoardBuilder::publish()
{
    if (KNTilePackageBitmap* bitmap = publishedBitmap())
        bitmap->setPixmap(m_picture);
}
