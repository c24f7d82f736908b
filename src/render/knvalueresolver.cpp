#include "knvalueresolver.h"

#include "kntilepackage.h"

KNValueResolver::KNValueResolver(const KNTilePackage* package)
    : package(package)
{
}

QStringList KNValueResolver::resolveValue(const QString& token, const QVariant& context) const
{
    Q_UNUSED(context)
    if (token.startsWith(QLatin1String("{VLM}")) || token.startsWith(QLatin1String("{INTERNAL}")))
        return {token};
    if (token.startsWith(QLatin1Char('&')))
        return package->defineValue(token.mid(1)).toStringList();
    return {token};
}

QString KNValueResolver::resolveString(const QString& token, const QVariant& context) const
{
    const QStringList values = resolveValue(token, context);
    return values.isEmpty() ? QString() : values.first();
}

int KNValueResolver::resolveInt(const QString& token, const QVariant& context) const
{
    return resolveString(token, context).toInt();
}

QString bracketArgument(const QString& text)
{
    const QString simplified = text.simplified();
    const int open = simplified.indexOf(QLatin1Char('['));
    if (open < 0 || !simplified.contains(QLatin1Char(']')))
        return QString();
    const QString inner = simplified.mid(open + 1).simplified();
    if (!inner.endsWith(QLatin1Char(']')))
        return QString();
    return inner.left(inner.size() - 1);
}
