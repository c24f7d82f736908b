/*
 * Keeps the column layout of the tile list and offers a context menu for the row under the
 * pointer. A right click makes an empty menu, lets receivers of prepareMenu fill it, and shows it
 * only if one of them asks.
 */
#include "kntileselectiontreewidget.h"

#include <QHeaderView>
#include <QMenu>

KNTileSelectionTreeWidget::KNTileSelectionTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setStyleSheet(QStringLiteral("QTreeWidget::item{height:16px;};"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &KNTileSelectionTreeWidget::menuRequested);
}

void KNTileSelectionTreeWidget::setupColumns()
{
    setColumnCount(5);
    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(5);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
    head->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    for (int column : {1, 2, 4}) {
        head->setSectionResizeMode(column, QHeaderView::Interactive);
        setColumnWidth(column, 24);
    }
}

void KNTileSelectionTreeWidget::menuRequested(const QPoint& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    if (!item)
        return;
    QMenu menu(this);
    bool show = false;
    // Menu and flag live on this stack frame, so receivers need a direct connection that finishes
    // before the emit returns.
    Q_EMIT prepareMenu(&menu, item, &show);
    if (show)
        menu.exec(viewport()->mapToGlobal(pos));
}

void KNTileSelectionTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Widths dragged by hand last only until the next resize.
    setupColumns();
}
