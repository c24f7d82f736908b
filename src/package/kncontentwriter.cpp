#include "kncontentwriter.h"

#include <QRandomGenerator>
#include <QTime>

QString generatedGuid()
{
    return QStringLiteral("{VLM}%1%2")
        .arg(QTime::currentTime().toString(QStringLiteral("HHmmss")))
        .arg(QRandomGenerator::global()->bounded(999), 3, 10, QLatin1Char('0'));
}
