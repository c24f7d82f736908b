#pragma once

// Names and texts from packages as labels, tips and text fields lay them out.

#include "kntabledepthguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QList>
#include <QPair>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

// A name whose table tags were left open: read as rich text, every tag nests the rest one
// table deeper, and each level about doubles the time its layout takes.
inline QString tablesLeftOpen(int count, const QString& text)
{
    return QStringLiteral("<table><tr><td>").repeated(count) + text;
}

// Names as package authors may write them that Qt would take for markup, each with the name of
// its test row: every one is shown as written.
inline QList<QPair<const char*, QString>> namesLikeMarkup()
{
    return {{"16 tables left open", tablesLeftOpen(16, QStringLiteral("Old tower"))},
            {"bold tags", QStringLiteral("<b>x</b>")},
            {"paragraph and entity", QStringLiteral("<p>Keep &amp; hold</p>")},
            {"picture", QStringLiteral("<img src=\"tower.png\"> Tower")},
            {"comparison", QStringLiteral("a < b & c > d")}};
}

// A test row for each of those names, in the test's one column.
inline void addNamesLikeMarkupRows()
{
    for (const auto& name : namesLikeMarkup())
        QTest::newRow(name.first) << name.second;
}

// What a label or a tip lays out for a text of that format: the characters shown and how
// deep their tables nest. Qt::AutoText guesses as Qt does, and tips always guess.
struct LaidOutText
{
    QString characters;
    int tableDepth;
};

inline LaidOutText laidOut(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    QTextDocument document;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        document.setHtml(text);
    else
        document.setPlainText(text);
    return {document.toPlainText(), KNTableDepthGuard::depth(&document)};
}

// Pastes rich text together with its plain form, as browsers and word processors copy it.
inline void pasteRich(QTextEdit* edit, const QString& html, const QString& text)
{
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    edit->paste();
}
