#pragma once

#include <QString>

class QLabel;
class QWidget;

// Names, titles, descriptions, file names and the messages that quote them come from packages,
// projects, servers and users: they are shown as their characters. Labels, tips and what's-this
// texts take a text that looks like markup for rich text, so "<b>x</b>" would lose its tags,
// and a name whose table tags are left open would nest tables in tables and take minutes to
// size.
class KNPlainText
{
public:
    // A tip (tool tip or what's this) that shows the text as written, long texts wrapped; an
    // empty text gives no tip.
    static QString tip(const QString& text);
    // The label shows every text it is given as written.
    static void showAsWritten(QLabel* label);
    // A new label that shows text, and every later text, as written.
    static QLabel* label(const QString& text, QWidget* parent = nullptr);
    // The message boxes that Qt opens over the widget by itself (a file dialog's "already
    // exists" or "not found", which quote the file's name) show their texts as written.
    static void showMessagesAsWritten(QWidget* widget);
};
