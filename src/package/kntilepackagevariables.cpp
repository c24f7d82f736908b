// KNTilePackage's part of the value language: the loop in force, "#" constants and "%"
// variables. Answers that need the report engine's rendered board, composition layers or a
// tile's pictures and data are "" until those exist.

#include "kntilepackage.h"

#include "kncurrenttiletarget.h"
#include "knlogger.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "knvalueresolver.h"

#include <QPixmap>

namespace {

const int kSizeWidth = 0;
const int kSizeHeight = 1;

QString sizeText(const QSize& size, int which)
{
    return QString::number(which == kSizeWidth ? size.width() : size.height());
}

} // namespace

void KNTilePackage::setCurrentLoop(KNTilePackageLoop* loop)
{
    currentLoop = loop;
}

QString KNTilePackage::hashVariable(const QString& token, const QVariant& context) const
{
    QString name = token.toLower();
    if (!name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    const QString value = constantVariable(name, context);
    if (value.isEmpty())
        KNRessourceManager::instance()->logger()->report(KNLogger::RC_INVALID_CONSTANT, token, nullptr);
    return value;
}

QString KNTilePackage::constantVariable(const QString& name, const QVariant& context) const
{
    // The context (a page number or a report bloc) matters only to the report constants.
    Q_UNUSED(context)
    if (name == QLatin1String("#cell_width"))
        return sizeText(cellSize, kSizeWidth);
    if (name == QLatin1String("#cell_height"))
        return sizeText(cellSize, kSizeHeight);
    return QString();
}

QVariant KNTilePackage::percentVariable(const QString& token)
{
    const QString name = token.startsWith(QLatin1Char('%')) ? token.mid(1) : token;
    const QStringList parts = splitCommand(name, QStringLiteral(":"));
    if (parts.size() > 2)
        return QStringLiteral("0");
    const QString head = parts.first().toLower();
    const bool hasField = parts.size() > 1;
    const QString field = hasField ? parts.at(1) : QString();
    const QString lowerField = field.toLower();
    const KNValueResolver resolver(this);

    if (head.startsWith(QLatin1String("bitmap["))) {
        const QString reference = bracketArgument(parts.first());
        if (!hasField)
            return reference == QLatin1String("%board") ? QString() : resolver.resolveString(reference, QVariant());
        const int which = lowerField == QLatin1String("width") ? kSizeWidth
            : lowerField == QLatin1String("height")            ? kSizeHeight
                                                               : -1;
        if (which < 0)
            return QString();
        const KNTilePackageBitmap* bitmap = resolveBitmap(resolver.resolveString(reference, QVariant()), true, nullptr);
        if (!bitmap || !bitmap->pixmap() || bitmap->pixmap()->isNull())
            return QString();
        return sizeText(bitmap->pixmap()->size(), which);
    }

    if (head == QLatin1String("board")) {
        if (lowerField == QLatin1String("cell.width"))
            return sizeText(cellSize, kSizeWidth);
        if (lowerField == QLatin1String("cell.height"))
            return sizeText(cellSize, kSizeHeight);
        return QString();
    }

    if (head.startsWith(QLatin1String("render["))) {
        if (lowerField != QLatin1String("report.rendering"))
            return QString();
        const QString which = resolver.resolveString(bracketArgument(parts.first()), QVariant()).toLower();
        if (!which.isEmpty() && which != QLatin1String("general"))
            return QString();
        const bool reportTab = KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt() == 1;
        return reportTab ? QStringLiteral("1") : QStringLiteral("0");
    }

    if (head.startsWith(QLatin1String("composition")))
        return QString();

    if (head.startsWith(QLatin1String("tile["))) {
        const QString reference = bracketArgument(parts.first());
        KNTilePackageTile* found = nullptr;
        if (reference == QLatin1String("%current")) {
            if (field == QLatin1String("guid"))
                return m_currentTileTarget->tileGuid();
            if (field == QLatin1String("target.width"))
                return sizeText(m_currentTileTarget->size(), kSizeWidth);
            if (field == QLatin1String("target.height"))
                return sizeText(m_currentTileTarget->size(), kSizeHeight);
            found = m_currentTileTarget->tile();
        } else {
            found = tile(resolver.resolveString(reference, QVariant()));
        }
        if (found && lowerField == QLatin1String("name"))
            return found->name();
        return QString();
    }

    const QString size = tileVariable(name).toString();
    if (!size.isEmpty())
        return size;
    return reportEditorObject ? QString() : QStringLiteral("0");
}

QVariant KNTilePackage::tileVariable(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return QString();
    const QString kind = parts.first().toLower();
    const int which = kind == QLatin1String("image_width") ? kSizeWidth
        : kind == QLatin1String("image_height")            ? kSizeHeight
                                                           : -1;
    if (which < 0)
        return QString();
    const QString reference = KNValueResolver(this).resolveString(parts.last(), QVariant());
    const KNTilePackageBitmap* bitmap = resolveBitmap(reference, true, nullptr);
    if (!bitmap || !bitmap->pixmap() || bitmap->pixmap()->isNull())
        return QString();
    return sizeText(bitmap->pixmap()->size(), which);
}
