#pragma once

#include "kndebugwidget.h"
#include "knreporteditortexteditdialog.h"
#include "kntexteditionwidget.h"
#include "kntilemachinedialog.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntreeoptiontexteditdialog.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextEdit>

#include <memory>

// A text box of the program that takes pastes, in the window that holds it, not yet shown.
struct TextBox
{
    // The report text editor's story, where it edits one of its own.
    std::unique_ptr<KNTilePackageEditorContentEditor> story;
    std::unique_ptr<QWidget> window;
    QWidget* edit = nullptr;

    QTextDocument* document() const
    {
        if (auto* rich = qobject_cast<QTextEdit*>(edit))
            return rich->document();
        return qobject_cast<QPlainTextEdit*>(edit)->document();
    }

    void moveToEnd() const
    {
        if (auto* rich = qobject_cast<QTextEdit*>(edit))
            rich->moveCursor(QTextCursor::End);
        else
            qobject_cast<QPlainTextEdit*>(edit)->moveCursor(QTextCursor::End);
    }
};

// "text item", "report editor", "debug pad", "tile machine source", "tile machine result" or
// "option text"; the report editor edits the story given, or a short one of its own.
inline TextBox textBoxNamed(const QString& name, KNTilePackageEditorContentEditor* story = nullptr)
{
    TextBox box;
    if (name == "text item") {
        box.window = std::make_unique<KNTextEditionWidget>(nullptr);
        box.edit = box.window->findChild<QTextEdit*>("textEdit");
    } else if (name == "report editor") {
        if (!story) {
            box.story = std::make_unique<KNTilePackageEditorContentEditor>();
            box.story->setGuid(QStringLiteral("story"));
            box.story->setType(KNTilePackageEditorContentEditor::text_editor);
            box.story->setContent({QStringLiteral("Once upon a time")});
            story = box.story.get();
        }
        box.window = std::make_unique<KNReportEditorTextEditDialog>(story);
        box.edit = box.window->findChild<QTextEdit*>("textEdit");
    } else if (name == "debug pad") {
        auto* pad = new KNDebugWidget;
        box.window.reset(pad);
        box.edit = pad->textEdit();
    } else if (name.startsWith("tile machine")) {
        box.window = std::make_unique<KNTileMachineDialog>();
        box.edit = box.window->findChild<QTextEdit*>(name.endsWith("source") ? "sourceTextEdit" : "finalTextEdit");
    } else if (name == "option text") {
        box.window = std::make_unique<KNTreeOptionTextEditDialog>(nullptr);
        box.edit = box.window->findChild<QPlainTextEdit*>("plainTextEdit");
    }
    return box;
}

// Words of one to twelve letters, a paragraph each 600 characters or so.
inline QString ordinaryWords(qsizetype size, quint32 seed = 12)
{
    QRandomGenerator random(seed);
    QString words;
    while (words.size() < size) {
        words += QString(1 + int(random.bounded(12)), QLatin1Char('a' + char(random.bounded(26))));
        words += words.size() % 600 < 12 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return words.left(size);
}

// Letters and digits as base64 writes them: none of them breaks a line.
inline QString base64Like(qsizetype size, quint32 seed = 64)
{
    QRandomGenerator random(seed);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString coded;
    for (qsizetype i = 0; i < size; ++i)
        coded += alphabet.at(int(random.bounded(alphabet.size())));
    return coded;
}
