#include "kndebugwidget.h"

#include "knplainpasteedit.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

KNDebugWidget::KNDebugWidget()
    : text(new KNPlainPasteTextEdit)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* eraser = new QToolButton;
    eraser->setFixedSize(32, 32);
    eraser->setIcon(QIcon(QStringLiteral(":/Korvane/Eraser")));
    row->addWidget(eraser);
    row->addStretch();
    layout->addLayout(row);
    // A scratch pad: pasted rich text is taken as its characters, so no pasted table is laid out.
    text->setAcceptRichText(false);
    layout->addWidget(text);
    connect(eraser, &QToolButton::released, this, &KNDebugWidget::clear);
}

QTextEdit* KNDebugWidget::textEdit() const
{
    return text;
}

void KNDebugWidget::clear()
{
    text->clear();
}
