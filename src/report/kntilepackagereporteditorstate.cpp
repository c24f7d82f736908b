/*
 * Writes the report editor's state into a QSettings project as numbered groups, one for each
 * instance and created fragment, then one for the icons and one for the page items. The instance
 * stores come first, because the highest number among their keys decides where the numbering of
 * the icon and bloc entries starts. Fragment stores keep their own keys. The icon and bloc entries
 * are lists beginning with a kind word, and the report template adds its own data last.
 */
#include "kntilepackagereporteditor.h"

#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreporttemplate.h"
#include "knvaluestore.h"

#include <QBuffer>
#include <QSettings>

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// PNG quality 100 asks Qt for a large, hardly compressed file, which leaves the squeezing to
// qCompress at its highest level, 9. The result is no plain PNG: a reader has to run qUncompress
// first.
QByteArray compressedPng(const QPixmap& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 100);
    return qCompress(bytes, 9);
}

} // namespace

void KNTilePackageReportEditor::save(QSettings& project)
{
    // Both run before the stores are read below, so that what they put there is part of this save.
    storeInstanceValues();
    storeCurrentThumbnail();

    // Fragment and bloc entries are numbered above every key of the instance groups, so the
    // reader can pour them all into one store.
    qint64 counter = 0;
    for (int index = 0; index < m_instances.size(); ++index) {
        const KNReportInstance* instance = m_instances.at(index);
        const KNValueStore* store = instance->properties();
        project.beginGroup(QStringLiteral("Instance_%1").arg(index + 1));
        const QStringList keys = store->keys();
        for (const QString& key : keys) {
            project.setValue(key, store->value(key));
            // A key that is not a number counts as 0 and leaves the counter alone.
            counter = qMax(counter, key.toLongLong());
        }
        project.setValue(KNReportInstance::KEY_VISIBILITY,
                         QStringList{QStringLiteral("instance"), QStringLiteral("visibility"), flagText(instance->isVisible())});
        project.endGroup();
    }
    ++counter;
    // Both groups below draw from the one counter, so no number is used twice between them. With
    // 00000041 as the highest instance key, the first entry here gets 00000042.
    auto nextKey = [&counter]() { return QStringLiteral("%1").arg(counter++, 8, 10, QLatin1Char('0')); };

    const QList<KNImageFragment*> created = createdFragments();
    for (int index = 0; index < created.size(); ++index) {
        KNValueStore* store = created.at(index)->properties();
        project.beginGroup(QStringLiteral("Created_Fragment_%1").arg(index + 1));
        const QStringList keys = store->keys();
        for (const QString& key : keys)
            project.setValue(key, store->value(key));
        project.endGroup();
    }

    project.beginGroup(QStringLiteral("Instance_Fragments"));
    for (const KNEditorIcon* icon : qAsConst(icons)) {
        QString fragment;
        if (icon->type() == KNEditorIcon::TYPE_BOARD_MINIATURE)
            fragment = QStringLiteral("{mini_board}");
        else if (icon->fragment())
            fragment = icon->fragment()->guid();
        project.setValue(nextKey(), QStringList{QStringLiteral("editable_icon"), icon->name(), fragment, icon->editorName(),
                                                QString::number(icon->scale()), QString::number(icon->offset())});
    }
    project.endGroup();

    project.beginGroup(QStringLiteral("Instance_GeneratedBlocs"));
    const QString kind = QStringLiteral("generated_bloc");
    for (const KNReportPageItem* item : qAsConst(m_pageItems)) {
        const QString name = item->name();
        if (item->parentInstance())
            project.setValue(nextKey(), QStringList{kind, name, QStringLiteral("parent_instance"), item->parentInstance()->guid()});
        project.setValue(nextKey(), QStringList{kind, name, QStringLiteral("global")} + item->description());
        project.setValue(nextKey(), QStringList{kind, name, QStringLiteral("rotation"), QString::number(item->rotation())});
        project.setValue(nextKey(), QStringList{kind, name, QStringLiteral("mirroring"), flagText(item->horizontalMirror()),
                                                flagText(item->verticalMirror())});
        // A QVariantList keeps the packed picture as bytes, which a QStringList could not.
        if (item->pixmap() && !item->pixmap()->isNull())
            project.setValue(nextKey(), QVariantList{kind, name, QStringLiteral("pixmap"), compressedPng(*item->pixmap())});
    }
    project.endGroup();

    m_reportTemplate->save(project);
}
