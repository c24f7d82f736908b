#pragma once

#include "kntextlooks.h"
#include "lookscompare.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <functional>

// The words that stand beside each bullet, as a reader sees them. In the editor's reading of
// a stored text a bullet is a picture named "ed_bullet:..." in a line, and its words run to
// the line's end. In the report's reading (bulletsToTables) it is mostly a one-row table whose
// first cell holds the picture: its words are those of the second cell, and words of the line
// found anywhere else print away from their bullet. Letters are as Qt reads them, no-break
// spaces as spaces.
namespace BulletLines {

inline QString readable(QString text)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.trimmed();
}

// The rest of each line of the block after a bullet picture.
inline void inlineBullets(const QTextBlock& block, QStringList& lines)
{
    QString* line = nullptr;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            if (format.toImageFormat().name().startsWith(QLatin1String("ed_bullet:"))) {
                lines.append(QString());
                line = &lines.last();
            }
            continue;
        }
        if (!line)
            continue;
        const QString text = fragment.text();
        const qsizetype end = text.indexOf(QChar::LineSeparator);
        *line += end < 0 ? text : text.left(end);
        if (end >= 0)
            line = nullptr;
    }
}

// The words beside each bullet in the order they are read: the second cell of a one-row
// table whose first cell holds only a picture, or the rest of the line after a bullet picture.
inline QStringList wordsBesideBullets(QTextDocument* document)
{
    QStringList lines;
    QList<QTextFrame*> frames{document->rootFrame()};
    std::function<void(QTextFrame*)> read = [&](QTextFrame* frame) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table && table->rows() == 1 && table->columns() == 2) {
            QTextCursor cell(document);
            cell.setPosition(table->cellAt(0, 0).firstPosition());
            cell.setPosition(table->cellAt(0, 0).lastPosition(), QTextCursor::KeepAnchor);
            if (cell.selectedText() == QString(QChar::ObjectReplacementCharacter)) {
                cell.setPosition(table->cellAt(0, 1).firstPosition());
                cell.setPosition(table->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
                lines << cell.selectedText();
                return;
            }
        }
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame())
                read(child);
            else
                inlineBullets(it.currentBlock(), lines);
        }
    };
    read(document->rootFrame());
    for (QString& line : lines)
        line = readable(line);
    return lines;
}

// Every letter and picture with its looks, as the report prints them.
inline QString runs(QTextDocument* document)
{
    return KNTextLooks(document).text();
}

} // namespace BulletLines
