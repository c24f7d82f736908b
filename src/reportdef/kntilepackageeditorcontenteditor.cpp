#include "kntilepackageeditorcontenteditor.h"

QString KNTilePackageEditorContentEditor::valueText(const QString& part) const
{
    Q_UNUSED(part)
    return m_valueText;
}
