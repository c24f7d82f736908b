#pragma once

#include "knplainpaste.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

// A text box that holds plain text: every paste and drop arrives as the characters that
// KNPlainPaste reads from it, whatever formats the clipboard holds.
template <class Edit>
class KNPlainPasteEdit : public Edit
{
public:
    using Edit::Edit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return KNPlainPaste::offersText(source);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        QMimeData plain;
        plain.setText(KNPlainPaste::text(source));
        Edit::insertFromMimeData(&plain);
    }
};

// The names that the designer forms give these boxes.
using KNPlainPasteTextEdit = KNPlainPasteEdit<QTextEdit>;
using KNPlainPastePlainTextEdit = KNPlainPasteEdit<QPlainTextEdit>;
