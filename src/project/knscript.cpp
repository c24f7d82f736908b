#include "knscript.h"

#include "knxoverpackage.h"

QString encodeScriptText(const QString& text)
{
    QString encoded;
    encoded.reserve(text.size() * 5);
    for (const QChar unit : text)
        encoded += QLatin1Char('/') + QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    return encoded;
}

KNScript::~KNScript()
{
    qDeleteAll(xOvers);
}

KNTilePackageInformation* KNScript::packageInformation() const
{
    return information;
}

void KNScript::setPackageInformation(KNTilePackageInformation* packageInformation)
{
    information = packageInformation;
}

QList<KNTilePackageInformation*> KNScript::addOnPackages() const
{
    return addOns;
}

void KNScript::setAddOnPackages(const QList<KNTilePackageInformation*>& packages)
{
    addOns = packages;
}

QList<KNXOverPackage*> KNScript::crossOvers() const
{
    return xOvers;
}

void KNScript::setCrossOvers(const QList<KNXOverPackage*>& crossOvers)
{
    if (crossOvers == xOvers)
        return;
    qDeleteAll(xOvers);
    xOvers = crossOvers;
}

QSize KNScript::boardSize() const
{
    return cells;
}

void KNScript::setBoardSize(const QSize& size)
{
    cells = size;
}

int KNScript::commandCount() const
{
    return int(commands.size());
}

QVariantList KNScript::command(int index) const
{
    if (index < 0 || index >= commands.size())
        return QVariantList();
    return commands.at(index);
}

void KNScript::addCommand(int type, const QVariantList& parameters)
{
    QVariantList line;
    line.reserve(parameters.size() + 1);
    line << type;
    line += parameters;
    commands.append(line);
}
