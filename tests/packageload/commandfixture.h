#pragma once

#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knlogdisplaydialog.h"
#include "knmessagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QtTest>

// Answers the file choices and modal dialogs of the interactive package commands in place
// of a user, and records what they asked and showed.
namespace CommandFixture {

// One shown dialog: a message box or the log display dialog.
struct Shown
{
    QString title;
    QString text;       // the box's text, or the log shown as plain text
    QString errors;     // the log dialog's error counter
    QString warnings;   // the log dialog's warning counter
};

class Dialogs
{
public:
    // Message boxes are answered with the next button flag of answers, in order.
    explicit Dialogs(const QList<int>& boxAnswers = {})
        : answers(boxAnswers)
    {
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answer(dialog); });
    }
    ~Dialogs() { KNDialogRunner::setRunner(KNDialogRunner::Runner()); }

    QStringList titles() const
    {
        QStringList list;
        for (const Shown& dialog : shown)
            list << dialog.title;
        return list;
    }

    QList<Shown> shown;

private:
    static QString labelText(const QDialog* dialog, const char* name)
    {
        const QLabel* label = dialog->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    int answer(QDialog* dialog)
    {
        Shown record{dialog->windowTitle(), QString(), QString(), QString()};
        if (qobject_cast<KNLogDisplayDialog*>(dialog)) {
            record.text = dialog->findChild<QTextBrowser*>("textBrowser")->toPlainText();
            record.errors = labelText(dialog, "errorLabel");
            record.warnings = labelText(dialog, "warningLabel");
            shown << record;
            return QDialog::Accepted;
        }
        record.text = labelText(dialog, "mainLabel");
        shown << record;
        if (answers.isEmpty()) {
            qWarning("unexpected box \"%s\": %s", qPrintable(record.title), qPrintable(record.text));
            QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        }
        const int flag = answers.takeFirst();
        auto* button = dialog->findChild<QPushButton*>(QString::number(flag));
        if (!button || button->isHidden())
            qWarning("box \"%s\" has no button %d", qPrintable(record.title), flag);
        else
            button->click();
        return dialog->result();
    }

    QList<int> answers;
};

// Answers the file and folder choices in order; "" cancels.
class Choices
{
public:
    explicit Choices(const QStringList& choices)
        : answers(choices)
    {
        KNFileChooser::setChooser([this](KNFileChooser::Kind kind, const QString& caption, const QString& start,
                                         const QString& filter) {
            asked << QStringLiteral("%1|%2|%3|%4").arg(kind).arg(caption, start, filter);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~Choices() { KNFileChooser::setChooser(KNFileChooser::Chooser()); }

    // "kind|caption|start folder|filter" of each question.
    QStringList asked;

private:
    QStringList answers;
};

} // namespace CommandFixture
