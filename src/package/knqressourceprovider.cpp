#include "knqressourceprovider.h"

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
