/*
 * Keeps a bit mask and a string of class letters, converts the pair to and from text, and combines
 * pairs. Reading drops characters that are not letters.
 */
#include "knvisibilitycode.h"

#include <QStringList>

KNVisibilityCode::KNVisibilityCode(int code, const QString& letters)
    : bits(code)
    , classes(letters)
{
}

int KNVisibilityCode::code() const
{
    return bits;
}

QString KNVisibilityCode::letters() const
{
    return classes;
}

QString KNVisibilityCode::toString() const
{
    QString text = QString::number(bits);
    if (!classes.isEmpty())
        text += QLatin1Char('.') + classes;
    return text;
}

void KNVisibilityCode::fromString(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // The padding makes at(0) and at(1) valid even for an empty text, whose number then fails to
    // parse and becomes 0.
    parts << QString() << QString();
    bool ok = false;
    bits = parts.at(0).toInt(&ok, 10);
    if (!ok)
        bits = 0;
    classes.clear();
    for (const QChar c : parts.at(1)) {
        if (c.isLetter())
            classes += c;
    }
}

bool KNVisibilityCode::canShare(const KNVisibilityCode* other) const
{
    if (!other || classes.isEmpty() || other->classes.isEmpty())
        return false;
    for (const QChar c : other->classes) {
        if (classes.contains(c))
            return false;
    }
    return true;
}

void KNVisibilityCode::merge(const KNVisibilityCode& other, bool add)
{
    if (add)
        bits |= other.bits;
    else
        bits &= ~other.bits;
    for (const QChar c : other.classes) {
        if (add) {
            if (!classes.contains(c))
                classes += c;
        } else {
            classes.remove(c);
        }
    }
    // Taking 1 with "a" from 5 with "ab" leaves 4 and "b"; the remaining letter sets the centre
    // bit again, giving 5.
    if (!classes.isEmpty())
        bits |= 1;
}
