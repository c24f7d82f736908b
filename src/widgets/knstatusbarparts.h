#pragma once

class QComboBox;
class QStatusBar;
class QString;
class QWidget;

// The pieces the board and report status bars share.

// The zoom steps as "50%" ... "350%" entries carrying their factor, 100% current.
QComboBox* knZoomStepsBox(QWidget* parent);
// The message area and the stretch that push the labels to the right.
QStatusBar* knAddMessageArea(QStatusBar* bar);
// Keeps the message area wide enough for its usual messages and for text up to a few dozen
// letters, the fields beside it giving way first; called with each message it shows.
void knMakeRoomForMessage(QStatusBar* messageBar, const QString& text);
