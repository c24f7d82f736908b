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
    // A picture's name as the URL that documents ask with, and back. Qt's own URL of a name
    // cuts it at "#" and "?" and reads "%41" as "A"; this one carries every name whole.
    static QUrl urlOfName(const QString& name);
    static QString nameOfUrl(const QUrl& url);
    // An object named in rich text, as a void* variant; invalid when there is none.
    virtual QVariant loadObject(int type, const QUrl& name);
    // A chance to rewrite a bloc's text before it is laid out.
    virtual QString filterText(const QString& text, KNReportSectionBloc* bloc);

protected:
    ~KNQRessourceProvider() = default;
};
