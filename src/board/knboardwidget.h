#pragma once

#include "knmessagemanager.h"

#include <QRect>
#include <QWidget>

class KNBoardWidgetViewport;
class KNEditorStatusBar;
class QScrollArea;

// The board editor page: the board view in a scroll area above the editor status bar.
// It keeps the scroll position in SET_SCROLLPOSITION for the project file.
class KNBoardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNBoardWidget(QWidget* parent = nullptr);

    KNEditorStatusBar* statusBar() const;
    // The view's part in sight: top-left at the scroll values, the scroll area's whole size.
    QRect visibleArea() const;

public Q_SLOTS:
    void areaMoved(int value);
    void messageReceived(KNMessageManager::_Message code, const QVariant& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* scrollArea;
    KNEditorStatusBar* m_statusBar;
    KNBoardWidgetViewport* viewport;
};
