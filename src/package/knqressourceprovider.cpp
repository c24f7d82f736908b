/*
 * Converts picture names to URL paths and back, and provides default hooks that return no object
 * and leave text unchanged.
 */
#include "knqressourceprovider.h"

#include <QUrl>

QUrl KNQRessourceProvider::urlOfName(const QString& name)
{
    QUrl url;
    url.setPath(name, QUrl::DecodedMode);
    return url;
}

QString KNQRessourceProvider::nameOfUrl(const QUrl& url)
{
    // FullyDecoded is the counterpart of DecodedMode in urlOfName(); the two must change together.
    return url.path(QUrl::FullyDecoded);
}

QVariant KNQRessourceProvider::loadObject(int type, const QUrl& name)
{
    Q_UNUSED(type)
    Q_UNUSED(name)
    return QVariant();
}

QString KNQRessourceProvider::filterText(const QString& text, KNReportSectionBloc* bloc)
{
    Q_UNUSED(bloc)
    return text;
}
