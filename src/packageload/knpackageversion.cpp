/*
 * Converts between a bracketed label and its number, version and name, with toString and parse as
 * counterparts.
 */
#include "knpackageversion.h"

#include <QStringList>

KNPackageVersion::KNPackageVersion(const QString& name, int number, int version)
    : number(number)
    , version(version)
    , name(name)
{
}

KNPackageVersion::KNPackageVersion(const QString& text)
{
    parse(text);
}

QString KNPackageVersion::toString() const
{
    // Number 42, version 3 and name "Chess" give "[0000000042_003]Chess". The widths are minimums,
    // so longer figures are not cut.
    return QStringLiteral("[%1_%2]")
               .arg(number, 10, 10, QLatin1Char('0'))
               .arg(version, 3, 10, QLatin1Char('0'))
        + name;
}

QString KNPackageVersion::displayText() const
{
    return QStringLiteral("V%1.%2").arg(version).arg(QChar(0x00D8));
}

void KNPackageVersion::parse(const QString& text)
{
    number = 0;
    version = 0;
    if (text.isEmpty())
        return;

    const int close = text.indexOf(QLatin1Char(']'));
    // The first character is dropped whatever it is. For "Chess", which has no bracket, the head
    // is "hess": number and version stay 0 and the whole text becomes the name.
    const QString head = (close < 0 ? text : text.left(close)).mid(1);
    // toInt gives 0 for a part that is no number or does not fit an int.
    const QStringList parts = head.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    number = parts.value(0).toInt();
    if (parts.size() > 1)
        version = parts.at(1).toInt();
    name = close < 0 ? text : text.mid(close + 1);
}

QString versionedPackageName(const QString& name, int number, int version)
{
    return KNPackageVersion(name, number, version).toString();
}

QString packageNumberText(int number)
{
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}
