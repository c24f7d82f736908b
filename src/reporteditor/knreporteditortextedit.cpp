#include "knreporteditortextedit.h"

#include <QMimeData>
#include <QTextCursor>

namespace {

// Qt's own rich text format, read before HTML as QTextEdit does.
const QString kQtRichText = QStringLiteral("application/x-qrichtext");

} // namespace

KNReportEditorTextEdit::KNReportEditorTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

void KNReportEditorTextEdit::setRichTextConverter(Converter converter)
{
    this->converter = std::move(converter);
}

void KNReportEditorTextEdit::insertFromMimeData(const QMimeData* source)
{
    const bool richText = source && acceptRichText() && (source->hasFormat(kQtRichText) || source->hasHtml());
    if (!converter || !richText || isReadOnly()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QString html =
        source->hasFormat(kQtRichText) ? QString::fromUtf8(source->data(kQtRichText)) : source->html();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Rich text that keeps nothing still replaces the selection, as any paste does.
    cursor.removeSelectedText();
    cursor.insertHtml(converter(html));
    cursor.endEditBlock();
    ensureCursorVisible();
}
