#include "knplainpaste.h"

#include "knmarkupcost.h"
#include "kntextbounds.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QTextDocument>

namespace {

const QString kMarkdown = QStringLiteral("text/markdown");
const QString kHtml = QStringLiteral("text/html");

// Where a frame (a table or one of its cells) begins or ends in a document's raw text.
bool isFrameBound(QChar c)
{
    return c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1;
}

// The document's characters: a paragraph a line, pictures left out, and the bounds of the
// tables and cells that meet between two lines as one line end, so that nested tables give
// their text and no run of empty lines.
QString charactersOf(const QTextDocument& document)
{
    const QString raw = document.toRawText();
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw.at(i);
        if (c == QChar::ParagraphSeparator || isFrameBound(c)) {
            const qsizetype start = i;
            bool frames = false;
            for (; i < raw.size() && (raw.at(i) == QChar::ParagraphSeparator || isFrameBound(raw.at(i))); ++i)
                frames = frames || isFrameBound(raw.at(i));
            if (!frames)
                text += QString(i - start, QLatin1Char('\n'));
            else if (start > 0 && i < raw.size())
                text += QLatin1Char('\n');
            continue;
        }
        if (c == QChar::LineSeparator)
            text += QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            text += QLatin1Char(' ');
        else if (c != QChar::ObjectReplacementCharacter)
            text += c;
        ++i;
    }
    return text;
}

QString markupText(const QString& markup, Qt::TextFormat format)
{
    if (!KNMarkupCost::readable(markup, format))
        return markup;
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(markup);
    else
        document.setHtml(KNTextBounds::markup(markup, QCoreApplication::translate("KNPlainPaste", "A pasted text")));
    return charactersOf(document);
}

} // namespace

bool KNPlainPaste::offersText(const QMimeData* source)
{
    return source && (source->hasText() || source->hasHtml() || source->hasFormat(kMarkdown));
}

QString KNPlainPaste::text(const QMimeData* source)
{
    if (!source)
        return QString();
    const QString plain = source->text();
    if (!plain.isEmpty())
        return plain;
    for (const QString& format : source->formats()) {
        if (format == kMarkdown)
            return markupText(QString::fromUtf8(source->data(kMarkdown)), Qt::MarkdownText);
        if (format == kHtml)
            return markupText(source->html(), Qt::RichText);
    }
    return QString();
}
