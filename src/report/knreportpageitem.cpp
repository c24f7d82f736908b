/*
 * Turns an item's fields into the state of its bloc. The setters in the header only store values,
 * so a change reaches the bloc when updateBloc runs; setPixmap and load call it themselves. The
 * bloc receives pointers to pictures the item or the package holds, and bounds() reads the picture
 * back from the bloc.
 */
#include "knreportpageitem.h"

#include "knreportsectionbloc.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "knutils.h"

#include <QImage>

namespace {

KNTilePackageReportEditor* currentController()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// The bloc is not deleted here, yet it may still point to the shadow, the pixmap or the mirrored
// picture, so it must not be painted after this.
KNReportPageItem::~KNReportPageItem()
{
    delete m_shadow;
    delete m_pixmap;
}

void KNReportPageItem::setPixmap(QPixmap* picture)
{
    if (picture != m_pixmap)
        delete m_pixmap;
    m_pixmap = picture;
    // The bloc may still hold the picture just deleted, so it has to be refreshed right away.
    // After a null picture it falls back to the package bitmap named by the content.
    updateBloc();
}

void KNReportPageItem::updateBloc()
{
    if (!m_bloc)
        return;
    m_bloc->setProperty(QStringLiteral("position_x"), QString::number(m_position.x()));
    m_bloc->setProperty(QStringLiteral("position_y"), QString::number(m_position.y()));
    m_bloc->setProperty(QStringLiteral("rotation"), QString::number(m_rotation));
    m_bloc->setPosition(m_position);
    m_bloc->setScale(m_scale);
    m_bloc->setPage(-1);

    QPixmap* picture = m_pixmap;
    if (!picture) {
        KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        KNTilePackageBitmap* bitmap = package ? package->resolveBitmap(m_content, true, nullptr) : nullptr;
        picture = bitmap ? bitmap->pixmap() : nullptr;
    }
    if (m_horizontalMirror || m_verticalMirror) {
        const QString key = QStringLiteral("%1|%2").arg(flagText(m_horizontalMirror), flagText(m_verticalMirror));
        const qint64 source = picture ? picture->cacheKey() : 0;
        // Mirroring copies the whole picture, so it is redone only when the flags or the source's
        // cache key change; moving the item reuses the copy.
        if (key != m_mirrorKey || source != m_mirroredSource) {
            m_mirrorKey = key;
            m_mirroredSource = source;
            m_mirrored = picture ? QPixmap::fromImage(picture->toImage().mirrored(m_horizontalMirror, m_verticalMirror))
                                 : QPixmap();
        }
        picture = m_mirrored.isNull() ? nullptr : &m_mirrored;
    } else {
        m_mirrorKey.clear();
    }
    m_bloc->setImageVariant(QVariant::fromValue(picture));
    // The silhouette is taken from the picture as mirrored, and is made only while there is none
    // yet.
    if (picture && !m_shadow && m_bloc->property(QStringLiteral("shadow")).toString() == QLatin1String("auto_generate"))
        m_shadow = KNUtils::silhouette(*picture);
    m_bloc->setPicture(m_shadow);
}

QRect KNReportPageItem::bounds() const
{
    if (!m_bloc || m_bloc->type() == KNReportSectionBloc::BLOC_TEXT)
        return QRect();
    const QVariant content = m_bloc->imageVariant();
    const QPixmap* picture = content.canConvert<QPixmap*>() ? content.value<QPixmap*>() : nullptr;
    if (!picture)
        return QRect();
    // At scale 50 a 301 x 200 picture covers 150 x 100, as int() drops the fraction. Rotation is
    // not counted.
    const float scale = float(m_scale) / 100.0f;
    return QRect(m_position, QSize(int(scale * float(picture->width())), int(scale * float(picture->height()))));
}

QStringList KNReportPageItem::description() const
{
    return {m_content,
            m_templateBloc ? m_templateBloc->guid() : QString(),
            m_contentEditor ? m_contentEditor->guid() : QString(),
            QString::number(m_scale),
            QString::number(m_position.x()),
            QString::number(m_position.y())};
}

bool KNReportPageItem::load(const QStringList& description)
{
    KNTilePackageReportEditor* controller = currentController();
    // value() yields an empty string past the end of the list, so missing numbers load as 0
    // instead of failing.
    m_content = description.value(0);
    m_templateBloc = controller ? controller->templateBloc(description.value(1)) : nullptr;
    m_bloc = new KNReportSectionBloc(m_templateBloc);
    m_contentEditor = controller ? controller->contentEditor(description.value(2)) : nullptr;
    m_scale = description.value(3).toInt();
    m_position = QPoint(description.value(4).toInt(), description.value(5).toInt());
    // A project may name an editor the package no longer has: the item stays without it.
    if (m_contentEditor)
        m_contentEditor->setValue(m_content);
    m_rotation = description.value(6).toInt();
    m_bloc->setProperty(QStringLiteral("position_x"), m_position.x());
    m_bloc->setProperty(QStringLiteral("position_y"), m_position.y());
    m_bloc->setPage(-1);
    // Fills the bloc before registration, so the report receives it complete.
    updateBloc();
    // Without a report controller the load also fails, after the fields have been set.
    if (controller && controller->addPageItem(this))
        return true;
    // Unregistered, the bloc belongs to nobody else.
    delete m_bloc;
    m_bloc = nullptr;
    return false;
}

QString KNReportPageItem::signature() const
{
    // The content is appended after the arg() calls, so a "%1" inside it is not replaced. Scale
    // 100 at (5, 6) without rotation and with content "a" gives "1005.6.0a".
    return QString::number(m_scale)
        + QStringLiteral("%1.%2.%3").arg(m_position.x()).arg(m_position.y()).arg(m_rotation) + m_content;
}
