// The "@composition" section reader of KNTilePackage.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagesettings.h"
#include "knvalueresolver.h"

#include <QDebug>
#include <QPixmap>

#include <algorithm>

namespace {

// The converter numbers repeated keys as "000000003@layer".
QString keyName(const QString& key)
{
    // Without an "@", indexOf gives -1 and mid starts at 0, so the key comes back whole;
    // "000000003@layer" becomes "layer".
    return key.mid(key.indexOf(QLatin1Char('@')) + 1);
}

} // namespace

bool KNTilePackage::readComposition(KNTilePackageSettings* group)
{
    auto* composition = new KNTilePackageComposition(this);
    // The composition enters the package's map only as the last step before success, so after a
    // failure it still belongs to this method and is deleted here.
    if (readCompositionGroup(group, composition))
        return true;
    delete composition;
    return false;
}

bool KNTilePackage::readCompositionGroup(KNTilePackageSettings* group, KNTilePackageComposition* composition)
{
    KNLogger* log = KNRessourceManager::instance()->logger();
    log->setBlock(QStringLiteral("[COMPOSITION]"), group->value(QStringLiteral("file_location")).toStringList());

    QStringList keys = group->childKeys();
    // The numbers are padded with zeros, so text order is also numeric order: "000000003@layer"
    // sorts before "000000010@layer".
    std::sort(keys.begin(), keys.end());

    // The GUID gets a pass of its own because the debug switch below needs it before any other
    // line is parsed, wherever the key stands.
    for (const QString& key : std::as_const(keys)) {
        if (keyName(key).toLower() != QLatin1String("guid"))
            continue;
        const QString guid = KNValueResolver(this).resolveString(group->value(key).toString(), QVariant());
        if (!checkGuid(guid))
            return false;
        composition->setName(guid);
    }
    const bool debugLines = composition->guid() == QLatin1String("cmp_letter");

    // The key each line came from, to point at the source of a line that fails to draw.
    QList<QPair<QStringList, QString>> keyOfLine;
    for (const QString& key : std::as_const(keys)) {
        const QString name = keyName(key);
        const QString lowerName = name.toLower();
        if (lowerName == QLatin1String("file_location") || lowerName == QLatin1String("guid"))
            continue;
        const QStringList items = group->value(key).toStringList();

        // These branches only add to the normal handling: a key accepted here still goes on to
        // parseLine, and outside admin mode a save key goes there alone.
        if (lowerName == QLatin1String("save") && KNSettingsManager::instance()->isAdminMode()) {
            composition->setSavePath(items);
        } else if (lowerName == QLatin1String("is_dynamic")) {
            const QString flag = group->value(key).toString().toLower();
            if (flag != QLatin1String("true") && flag != QLatin1String("false"))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group, false);
            composition->setDynamic(flag == QLatin1String("true"));
        } else if (lowerName == QLatin1String("auto_rendering")) {
            // Unlike a bad is_dynamic flag, which ends the reading, a malformed auto_rendering
            // line is only warned about and skipped, so it never reaches parseLine. The two items
            // "report_update" and "true" give "{1}".
            if (items.size() != 2) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            const QString flag = items.at(1);
            if (items.at(0) != QLatin1String("report_update")
                || (flag != QLatin1String("true") && flag != QLatin1String("false"))) {
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
                continue;
            }
            composition->setReportUpdate(1, flag == QLatin1String("true") ? QStringLiteral("{1}") : QStringLiteral("{0}"));
        }

        const QStringList line = QStringList{name} + items;
        if (debugLines)
            qDebug().noquote() << QStringLiteral("Adding string list (from package) : ") << line;
        if (!composition->parseLine(line)) {
            // A plain error brings its own text, while any other code is reported with the key and
            // group it came from. Either way the reading ends at this line.
            if (composition->errorCode() == KNLogger::RC_PLAIN_ERROR)
                return log->error(composition->errorText(), false);
            return log->report(composition->errorCode(), key, group, false);
        }
        // Stored exactly as parseLine received it, because a drawing failure is traced back by
        // comparing whole lines.
        keyOfLine.append({line, key});
    }

    const QString guid = composition->guid();
    if (guid.isEmpty())
        return log->error(tr("GUID is empty!"), false);
    // Each composition also gets a bitmap under its GUID, so this one test catches a clash with a
    // bitmap as well as with an earlier composition.
    if (bitmapMap.contains(guid))
        return log->error(tr("Invalid GUID (\"") + guid
                              + tr("\"), must be unique. Warning : compositions are sharing GUID with bitmaps!"),
                          false);

    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setGuid(guid);
    setBitmap(guid, bitmap);
    if (composition->isDynamic()) {
        // Drawn when the package is finalised, once everything it refers to is read.
        bitmap->setPixmap(new QPixmap(QStringLiteral(":/Korvane/help_faq")));
    } else {
        composition->isValid();
        auto* picture = new QPixmap;
        composition->render(picture);
        bitmap->setPixmap(picture);

        // Drawing stops a layer at its first bad line; the package author learns which.
        for (const KNTilePackageComposition::Failure& failure : composition->failures()) {
            // Drawing failures are reported without refusing the composition: it is still inserted
            // below with whatever was drawn.
            if (failure.code == KNLogger::RC_PLAIN_ERROR) {
                log->error(failure.text);
                continue;
            }
            QString key;
            // The first equal line wins, so of two identical lines the earlier key is named. A
            // line that is not found leaves the key empty.
            for (const auto& entry : std::as_const(keyOfLine)) {
                if (entry.first == failure.line) {
                    key = entry.second;
                    break;
                }
            }
            log->report(failure.code, key, group);
        }
    }

    compositionMap.insert(guid, composition);
    return true;
}
