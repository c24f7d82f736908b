/*
 * Keeps Qt from guessing that a text is markup, by setting the plain format on labels and message
 * boxes and by escaping tips.
 */
#include "knplaintext.h"

#include <QChildEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace {

// A box is polished before it is shown, and only a shown box sizes its text.
class PlainMessages : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends this event to the parent, so only message boxes that are direct children of the
        // watched widget are caught.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* box = qobject_cast<QMessageBox*>(static_cast<QChildEvent*>(event)->child()))
                box->setTextFormat(Qt::PlainText);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString KNPlainText::tip(const QString& text)
{
    // Escaping turns "<b>" into "&lt;b&gt;"; an empty text would become an empty paragraph, which
    // still counts as a tip.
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

void KNPlainText::showMessagesAsWritten(QWidget* widget)
{
    widget->installEventFilter(new PlainMessages(widget));
}
