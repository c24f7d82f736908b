#pragma once

#include <QString>
#include <QVariant>

class KNReportSectionBloc;
class QUrl;

// What rich-text documents and report blocs ask for the pictures and objects named in
// their text. Implementations are owned and deleted through their own type.
class KNQRessourceProvider
{
public:
    KNQRessourceProvider() = default;

    // The picture named in a document; type is the document's resource type (2 = image).
    virtual QVariant loadResource(int type, const QUrl& name) = 0;
    // An object named in rich text, as a void* variant; invalid when there is none.
    virtual QVariant loadObject(int type, const QUrl& name);
    // A chance to rewrite a bloc's text before it is laid out.
    virtual QString filterText(const QString& text, KNReportSectionBloc* bloc);

protected:
    ~KNQRessourceProvider() = default;
};
