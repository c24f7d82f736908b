#pragma once

#include "knlonglinewrap.h"
#include "knplainpaste.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

// A text box that holds plain text: every paste and drop arrives as the characters that
// KNPlainPaste reads from it, whatever formats the clipboard holds; a long run of them with no
// break point is shown at once (KNLongLineWrap).
template <class Edit>
class KNPlainPasteEdit : public Edit
{
public:
    explicit KNPlainPasteEdit(QWidget* parent = nullptr)
        : Edit(parent)
    {
        KNLongLineWrap::keep(this->document());
    }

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
