#include "knplaintext.h"

#include <QLabel>
#include <QTextDocument>

QString KNPlainText::tip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void KNPlainText::showAsWritten(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
}

QLabel* KNPlainText::label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    showAsWritten(label);
    label->setText(text);
    return label;
}
