/*
 * Stacks a scroll area with the board view above a status bar and keeps the scroll position in
 * step with the settings. Moving either scroll bar stores both values in SET_SCROLLPOSITION and
 * marks the view's cached picture stale, so the next paint draws it for the new area. A resize
 * marks it stale too, but stores nothing. MSG_RESTORE_BOARD_SCROLL runs the other way, from the
 * setting to the bars.
 */
#include "knboardwidget.h"

#include "knboardwidgetviewport.h"
#include "kneditorstatusbar.h"
#include "knsettingsmanager.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

KNBoardWidget::KNBoardWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("board_widget"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    scrollArea = new QScrollArea;
    layout->addWidget(scrollArea);
    m_statusBar = new KNEditorStatusBar(this);
    layout->addWidget(m_statusBar);
    viewport = new KNBoardWidgetViewport(this);
    viewport->setFixedSize(1, 1);
    // setWidget makes the scroll area the view's parent, so the view reaches this widget through
    // the pointer given to its constructor.
    scrollArea->setWidget(viewport);

    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNBoardWidget::messageReceived);
    connect(scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &KNBoardWidget::areaMoved);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &KNBoardWidget::areaMoved);
}

KNEditorStatusBar* KNBoardWidget::statusBar() const
{
    return m_statusBar;
}

QRect KNBoardWidget::visibleArea() const
{
    return QRect(scrollArea->horizontalScrollBar()->value(), scrollArea->verticalScrollBar()->value(),
                 scrollArea->width(), scrollArea->height());
}

void KNBoardWidget::areaMoved(int)
{
    KNSettingsManager::instance()->setValue(
        KNSettingsManager::SET_SCROLLPOSITION,
        QPoint(scrollArea->horizontalScrollBar()->value(), scrollArea->verticalScrollBar()->value()));
    viewport->markBoardImageStale();
    viewport->update();
}

void KNBoardWidget::messageReceived(KNMessageManager::_Message code, const QVariant&)
{
    if (code != KNMessageManager::MSG_RESTORE_BOARD_SCROLL)
        return;
    // Read before the first bar moves: each move stores the position again.
    const QPoint position = KNSettingsManager::instance()->value(KNSettingsManager::SET_SCROLLPOSITION).toPoint();
    // setValue clamps to the bar's range, so the view must have its full size before this message
    // arrives.
    scrollArea->horizontalScrollBar()->setValue(position.x());
    scrollArea->verticalScrollBar()->setValue(position.y());
}

void KNBoardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewport->markBoardImageStale();
    viewport->update();
}
