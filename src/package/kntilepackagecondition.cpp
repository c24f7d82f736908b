/*
 * Tests the "@condition" keys of a group against the project's preset keys and package GUIDs and
 * keeps the outcome in one flag until the next evaluation or reset. The items of a key must all
 * pass, while one passing key is enough for the group; a group without such a key does not hold.
 */
#include "kntilepackagecondition.h"

#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "kntilepackagesettings.h"

KNTilePackageCondition::KNTilePackageCondition(KNTilePackage* package)
    : package(package)
{
}

bool KNTilePackageCondition::holds() const
{
    return m_holds;
}

void KNTilePackageCondition::reset()
{
    m_holds = true;
}

bool KNTilePackageCondition::skips() const
{
    return !m_holds;
}

bool KNTilePackageCondition::evaluate(KNTilePackageSettings* reader)
{
    // Without a package or its information both lists stay empty, so plain items fail and negated
    // ones pass.
    QStringList presetKeys;
    QStringList packageGuids;
    if (package && package->information()) {
        presetKeys = package->information()->presetKeys();
        packageGuids = package->information()->projectPackageGuids();
    }

    bool satisfied = false;
    const QStringList keys = reader->allKeys();
    for (const QString& key : keys) {
        if (!key.toLower().endsWith(QLatin1String("@condition")))
            continue;
        bool allPass = true;
        const QStringList items = reader->value(key).toStringList();
        for (QString item : items) {
            const bool negated = item.startsWith(QLatin1Char('!'));
            if (negated)
                item.remove(0, 1);
            bool present;
            if (item.startsWith(QLatin1Char('@')))
                present = packageGuids.contains(item.mid(1));
            else
                present = presetKeys.contains(item);
            // An item fails when presence equals negation: "!abc" fails if abc is present, "abc"
            // if it is absent.
            if (present == negated) {
                allPass = false;
                break;
            }
        }
        if (allPass)
            satisfied = true;
    }
    m_holds = satisfied;
    return m_holds;
}
