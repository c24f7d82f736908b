/*
 * Answers a rich-text document's requests for pictures and drop caps by the prefix or guid in the
 * requested name. Internal prefixes are tried first, and what is left is taken as a bitmap
 * reference of the package. The report editor is fetched from the package on each request that
 * needs it; without one, icons and drop caps get an invalid answer.
 */
#include "kntilepackageressourceprovider.h"

#include "knboardminiature.h"
#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knrenderedboardbuilder.h"
#include "knreportrichtext.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagereporteditor.h"

#include <QPixmap>
#include <QUrl>

namespace {

const int kImageResource = 2;
const int kDropCapObject = 1;

// A null pixmap becomes an invalid QVariant, because a QVariant holding a null pixmap would still
// count as an answer.
QVariant pictureOrNothing(const QPixmap& picture)
{
    return picture.isNull() ? QVariant() : QVariant(picture);
}

} // namespace

KNTilePackageRessourceProvider::KNTilePackageRessourceProvider(KNTilePackage* package)
    : package(package)
{
}

QVariant KNTilePackageRessourceProvider::loadResource(int type, const QUrl& name)
{
    if (type != kImageResource)
        return QVariant();
    const QString path = nameOfUrl(name);
    if (path.startsWith(QLatin1String("internal_tag:")))
        return QVariant();
    if (path.startsWith(QLatin1String("ed_bullet:"))) {
        // The prefix has 10 characters, so "ed_bullet:star" asks for the fragment "star".
        const KNImageFragment* fragment = bulletFragment(path.mid(10));
        return fragment ? pictureOrNothing(fragment->pixmap()) : QVariant();
    }
    if (path.startsWith(QLatin1String("ed_icon:"))) {
        KNTilePackageReportEditor* controller = package->reportEditor();
        const KNEditorIcon* icon = controller ? controller->editorIcon(path.mid(8)) : nullptr;
        if (!icon)
            return QVariant();
        // A miniature takes its picture from the report's board builder; the icon's own fragment
        // is not consulted.
        if (icon->type() == KNEditorIcon::TYPE_BOARD_MINIATURE)
            return pictureOrNothing(*controller->renderedBoardBuilder()->miniature()->picture());
        return icon->fragment() ? pictureOrNothing(icon->fragment()->pixmap()) : QVariant();
    }
    // The width of a spacer is in its tag; any blank picture does.
    if (path.startsWith(QLatin1String("ed_spacer:")))
        return QPixmap(QStringLiteral(":/Korvane/Transparent"));
    const KNTilePackageBitmap* bitmap = package->resolveBitmap(path, true, nullptr);
    if (!bitmap || !bitmap->pixmap())
        return QVariant();
    return *bitmap->pixmap();
}

QVariant KNTilePackageRessourceProvider::loadObject(int type, const QUrl& name)
{
    if (type != kDropCapObject)
        return QVariant();
    KNTilePackageReportEditor* controller = package->reportEditor();
    const KNTilePackageEditorContentEditor* editor =
        controller ? controller->contentEditor(name.toString()) : nullptr;
    KNDropCap* dropCap = editor ? editor->dropCap() : nullptr;
    // The receiver has to know that the void* is a KNDropCap*, since the variant does not carry
    // that type.
    return dropCap ? QVariant::fromValue(static_cast<void*>(dropCap)) : QVariant();
}

QString KNTilePackageRessourceProvider::filterText(const QString& text, KNReportSectionBloc* bloc)
{
    Q_UNUSED(bloc)
    return text;
}
