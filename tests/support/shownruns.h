#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

// The text of a document as a reader sees it: its characters in runs of one look, each run
// with the weight, slant, underline, size in pixels (at 96 dots an inch), family and colour
// of its letters. Blocks and line breaks are new lines; a no-break space is a space. Pictures
// are left out, with the blanks after them on their line: a bullet's line stands in a table
// cell of its own in the report, which starts at its first letter, and a cell holding a
// picture only is no line. A letter without a colour of its own has the plain colour.
inline QString shownRuns(QTextDocument* document, const QColor& plain)
{
    QStringList runs;
    QString text;
    QString look;
    const auto flush = [&] {
        if (!text.isEmpty())
            runs << QStringLiteral("\u00ab%1\u00bb{%2}").arg(text, look);
        text.clear();
    };
    bool firstBlock = true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString letters = block.text();
        letters.remove(QChar::ObjectReplacementCharacter);
        if (QTextCursor(block).currentTable() && letters.trimmed().isEmpty())
            continue;
        if (!firstBlock)
            text += QLatin1Char('\n');
        firstBlock = false;
        bool afterPicture = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                afterPicture = true;
                continue;
            }
            // Already resolved against the document's default font, size steps too (which
            // resolving it again would undo).
            const QFont font = format.font();
            const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
            const QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : plain;
            const QString fragmentLook = QStringLiteral("%1%2%3 %4px %5 %6")
                                             .arg(font.weight())
                                             .arg(QLatin1String(font.italic() ? " italic" : ""),
                                                  QLatin1String(font.underline() ? " underlined" : ""))
                                             .arg(QString::number(size, 'f', 1), font.family(), colour.name());
            for (QChar c : fragment.text()) {
                if (c == QChar::LineSeparator || c == QLatin1Char('\n'))
                    c = QLatin1Char('\n');
                else if (c == QChar::Nbsp)
                    c = QLatin1Char(' ');
                // A line break after a picture still ends its line.
                if (c == QLatin1Char('\n')) {
                    text += c;
                    afterPicture = false;
                    continue;
                }
                if (c.isSpace()) {
                    if (!afterPicture)
                        text += c;
                    continue;
                }
                afterPicture = false;
                if (fragmentLook != look) {
                    flush();
                    look = fragmentLook;
                }
                text += c;
            }
        }
    }
    flush();
    return runs.join(QLatin1Char(' '));
}
