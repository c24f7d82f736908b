#pragma once

#include <QStringList>

// Where two texts of KNTextLooks::text() part: the first line that differs in each, with the
// line before it, for a failing test's message.
inline QString looksDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < a.size() && i < e.size() && a.at(i) == e.at(i))
        ++i;
    if (i == a.size() && i == e.size())
        return QString();
    const auto around = [i](const QStringList& lines) {
        return (i > 0 ? lines.at(i - 1) + QLatin1Char('\n') : QString()) + lines.value(i, QStringLiteral("(end)"));
    };
    return QStringLiteral("line %1\nactual:\n%2\nexpected:\n%3").arg(i + 1).arg(around(a), around(e));
}

// QCOMPARE for two such texts, telling the first difference rather than their starts.
#define VERIFY_SAME_LOOKS(actual, expected, context)                                                                    \
    do {                                                                                                               \
        const QString velmoraActual = (actual);                                                                        \
        const QString velmoraExpected = (expected);                                                                    \
        QVERIFY2(velmoraActual == velmoraExpected,                                                                     \
                 qPrintable(looksDifference(velmoraActual, velmoraExpected) + QLatin1Char('\n') + QString(context)));  \
    } while (false)
