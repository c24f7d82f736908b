#pragma once

#include <QCoreApplication>
#include <QString>

class QComboBox;
class QLabel;
class QStatusBar;
class QWidget;

// The pieces the board and report status bars share.

// An information label of the bar, found again by its object name.
QLabel* knStatusInfoLabel(QWidget* parent, const char* name, int minimumWidth);
// The zoom steps as "50%" ... "350%" entries carrying their factor, 100% current.
QComboBox* knZoomStepsBox(QWidget* parent);
// The message area and the stretch that push the labels to the right.
QStatusBar* knAddMessageArea(QStatusBar* bar);

// What the file label reads while the project has no file; looked up each time, since the
// translation is installed after start.
inline QString knNoFileText()
{
    return QCoreApplication::translate("KNEditorStatusBar", "Not a file");
}
