#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariant>

class KNTilePackage;

// Expands a token of package or report text against a package: reserved guids and built-in
// paths stay as written; loop tags and loop dataset keys while the package reads a loop;
// "{...}" integer expressions; "&" defines, "#" constants and "%" variables; anything else is
// a literal. Without a package only expressions are evaluated. A short-lived value: build
// one right before the calls.
class KNValueResolver
{
public:
    explicit KNValueResolver(KNTilePackage* package);

    QStringList resolveValue(const QString& token, const QVariant& context) const;
    // The first item of resolveValue, "" when there is none.
    QString resolveString(const QString& token, const QVariant& context) const;
    // resolveString as a base-10 integer; 0 when it is not a whole number.
    int resolveInt(const QString& token, const QVariant& context) const;
    QSize resolveSize(const QString& width, const QString& height, const QVariant& context) const;
    QRect resolveRect(const QString& x, const QString& y, const QString& width, const QString& height,
                      const QVariant& context) const;
    QPoint resolvePoint(const QString& x, const QString& y, const QVariant& context) const;

private:
    KNTilePackage* package;
};

// The integer value of a "{...}" expression: every brace is removed, the "#name;", "%name;"
// and "&name;" references are substituted, and what remains must be arithmetic (digits,
// operators, parentheses, blanks) of bounded length and nesting. Anything else gives 0 and a
// logged warning; a package's text never runs as script.
int evaluateExpression(const QString& expression, KNTilePackage* package, const QVariant& context);
// Replaces the "#...;" references, then the "%...;" ones, then the "&...;" ones, each by its
// resolved text. A text whose references never run out stops with a logged warning.
QString substituteVariables(const QString& expression, KNTilePackage* package, const QVariant& context);

// The simplified text between the first '[' and a final ']'; "" when there is no '[' or
// the text does not end with ']'.
QString bracketArgument(const QString& text);
// The text cut at its first ':' outside square brackets into a head and the rest; the rest
// split at the separator (empty parts dropped), or kept whole when the separator is empty.
QStringList splitCommand(const QString& text, const QString& separator);
