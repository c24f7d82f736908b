#pragma once

#include <QStringList>
#include <QVariant>

class KNTilePackage;

// Expands a token of package or report text against a package. So far it knows reserved
// guids, define references ("&name" and "&name[index]") and literals; loops, expressions,
// constants and variables come with the rendering engine.
class KNValueResolver
{
public:
    explicit KNValueResolver(const KNTilePackage* package);

    QStringList resolveValue(const QString& token, const QVariant& context) const;
    // The first item of resolveValue, "" when there is none.
    QString resolveString(const QString& token, const QVariant& context) const;
    // resolveString as a base-10 integer; 0 when it is not a whole number.
    int resolveInt(const QString& token, const QVariant& context) const;

private:
    const KNTilePackage* package;
};

// The simplified text between the first '[' and a final ']'; "" when there is no '[' or
// the text does not end with ']'.
QString bracketArgument(const QString& text);
