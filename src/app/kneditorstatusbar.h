#pragma once

#include "knmessagemanager.h"

#include <QStatusBar>

class KNBoardWidget;
class KNProjectFileField;
class KNStatusField;
class QComboBox;
class QLabel;

// The board editor's status bar: zoom selector, timed messages and the information fields
// the board view fills.
class KNEditorStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit KNEditorStatusBar(KNBoardWidget* parent);

    void showStatusMessage(const QString& text);
    // Fields: 0 cursor cell, 1 package title, 2 tile name, 3 tile angle and stock, 4 link
    // indicator (a picture while the text is not empty), 5 mode name. Others are ignored.
    void setInfo(int field, const QString& text, const QVariant& value = QVariant());
    void clear();

public Q_SLOTS:
    void zoomChanged(int index);
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    KNStatusField* cursorLabel;
    KNStatusField* modeLabel;
    KNStatusField* packageLabel;
    KNStatusField* tileLabel;
    KNStatusField* tileInfoLabel;
    KNProjectFileField* fileLabel;
    QLabel* indicatorLabel;
    QStatusBar* messageBar;
    QComboBox* zoomBox;
};
