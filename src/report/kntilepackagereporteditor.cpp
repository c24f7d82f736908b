#include "kntilepackagereporteditor.h"

#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "knvalueresolver.h"
#include "knvaluestore.h"

KNTilePackageReportEditor::KNTilePackageReportEditor(KNTilePackage* owner)
    : owner(owner)
    , reportTemplate(new KNReportTemplate)
{
}

KNTilePackageReportEditor::~KNTilePackageReportEditor()
{
    delete reportTemplate;
}

KNTilePackage* KNTilePackageReportEditor::package() const
{
    return owner;
}

KNReportTemplate* KNTilePackageReportEditor::templateConfiguration() const
{
    return reportTemplate;
}

bool KNTilePackageReportEditor::initializeInstances()
{
    return true;
}

QString KNTilePackageReportEditor::composeText(const QStringList& tokens, bool bulletTables,
                                               const QVariant& context) const
{
    Q_UNUSED(bulletTables)
    QString text;
    for (const QString& token : tokens) {
        const QString simplified = token.simplified();
        if (simplified.startsWith(QLatin1Char('{'))) {
            text += QString::number(evaluateExpression(simplified, KNRessourceManager::instance()->tilePackage(), context));
            continue;
        }
        if (token.startsWith(QLatin1Char('%'))) {
            if (token.contains(QLatin1Char(':')))
                text += KNValueResolver(owner).resolveString(token, QVariant());
            continue;
        }
        text += token;
    }
    return text;
}

void KNTilePackageReportEditor::save(QSettings& project)
{
    Q_UNUSED(project)
}

void KNTilePackageReportEditor::restoreInstances(const QList<KNValueStore*>& stores)
{
    qDeleteAll(stores);
}

void KNTilePackageReportEditor::restoreInstanceValues(KNValueStore* values)
{
    Q_UNUSED(values)
}

void KNTilePackageReportEditor::assignOrphanPageItems()
{
}

bool KNTilePackageReportEditor::linkParentInstances()
{
    return true;
}

void KNTilePackageReportEditor::applyCurrentInstance()
{
}

void KNTilePackageReportEditor::linkInstances()
{
}

QStringList KNTilePackageReportEditor::pendingFragments() const
{
    return m_pendingFragments;
}

void KNTilePackageReportEditor::setPendingFragments(const QStringList& internalGuids)
{
    m_pendingFragments = internalGuids;
}
