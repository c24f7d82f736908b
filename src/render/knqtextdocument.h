#pragma once

#include <QTextDocument>

class KNQRessourceProvider;

// A rich-text document that takes its pictures from the package's resource provider. Names
// the provider does not know may only be built-in resources (":/..."): a document never
// reads a local file that a package's text names. Without a provider it serves as the
// plain document of the text engines.
class KNQTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    KNQTextDocument();
    explicit KNQTextDocument(KNQRessourceProvider* provider);

    void setRessourceProvider(KNQRessourceProvider* provider);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    KNQRessourceProvider* provider = nullptr;
};
