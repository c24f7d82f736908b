#include "knreporteditortextedit.h"

#include "knmarkupcost.h"

#include <QMimeData>
#include <QTextCursor>

namespace {

// Qt's own rich text format, read before HTML as QTextEdit does.
const QString kQtRichText = QStringLiteral("application/x-qrichtext");
const QString kMarkdown = QStringLiteral("text/markdown");

} // namespace

KNReportEditorTextEdit::KNReportEditorTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

void KNReportEditorTextEdit::setRichTextConverter(Converter converter)
{
    this->converter = std::move(converter);
}

bool KNReportEditorTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Markdown alone is pasted, so it may be dropped too.
    return QTextEdit::canInsertFromMimeData(source) || (source && acceptRichText() && source->hasFormat(kMarkdown));
}

void KNReportEditorTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Qt 6.4's QTextEdit reads the first of the formats without looking whether there is one,
    // and an X11 clipboard that no program owns offers none: such a paste crashed.
    if (!source || source->formats().isEmpty())
        return;
    // QTextEdit reads markdown before anything else, rich text accepted or not.
    const bool markdown = source && source->hasFormat(kMarkdown);
    const bool html = source && acceptRichText() && (source->hasFormat(kQtRichText) || source->hasHtml());
    if (!converter || isReadOnly() || (!html && !markdown)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Rich text that keeps nothing still replaces the selection, as any paste does.
    cursor.removeSelectedText();
    if (html || acceptRichText()) {
        const Qt::TextFormat format = html ? Qt::RichText : Qt::MarkdownText;
        QString markup = source->html();
        if (!html)
            markup = QString::fromUtf8(source->data(kMarkdown));
        else if (source->hasFormat(kQtRichText))
            markup = QString::fromUtf8(source->data(kQtRichText));
        if (KNMarkupCost::readable(markup, format)) {
            cursor.insertHtml(converter(markup, format));
        } else {
            // Reading it could take seconds: it comes as the clipboard's characters, or as written.
            const QString plain = source->text();
            cursor.insertText(plain.isEmpty() ? markup : plain);
        }
    } else {
        cursor.insertText(source->text());
    }
    cursor.endEditBlock();
    ensureCursorVisible();
}
