/*
 * Assembles the Inspector from a properties widget and, for text items, one editor tab each.
 * Without text items the properties widget goes straight into the layout and no tab widget is
 * made, so tabs stays null. removeItem then takes a single item out of the item list, the view and
 * the tabs while the dialog stays open.
 */
#include "knwatsthisdlg.h"

#include "ui_knwatsthisdlg.h"

#include "knboarditem.h"
#include "knboardwidgetviewport.h"
#include "kntexteditionwidget.h"
#include "kntilepackagetile.h"
#include "knwatsthiswidget.h"

#include <QTabWidget>

KNWatsThisDlg::KNWatsThisDlg(KNBoardWidgetViewport* view)
    : QDialog(nullptr)
    , ui(new Ui::KNWatsThisDlgClass)
    , view(view)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/glass")));
    setFixedSize(660, 240);
    setWindowTitle(tr("Inspector"));
}

KNWatsThisDlg::~KNWatsThisDlg()
{
    delete ui;
}

void KNWatsThisDlg::setItems(KNBoardItem* cell, const QList<KNBoardItem*>& items)
{
    // Items and cell are stored before fillTree runs, because it reads them back through items()
    // and cell().
    m_items = items;
    m_cell = cell;
    textItemList.clear();
    auto* properties = new KNWatsThisWidget(this);
    properties->fillTree();
    for (KNBoardItem* item : items) {
        if (item->tile() && item->tile()->kind() == KNTilePackageTile::TILE_TEXT)
            textItemList << item;
    }
    if (textItemList.isEmpty()) {
        ui->verticalLayout->addWidget(properties);
        return;
    }
    tabs = new QTabWidget(this);
    tabs->addTab(properties, tr("Items"));
    for (KNBoardItem* item : textItemList) {
        auto* editor = new KNTextEditionWidget(this);
        editor->setBoardItem(item);
        tabs->addTab(editor, tr("Text"));
    }
    ui->verticalLayout->addWidget(tabs);
}

QList<KNBoardItem*> KNWatsThisDlg::textItems() const
{
    return textItemList;
}

void KNWatsThisDlg::removeItem(KNBoardItem* item)
{
    m_items.removeOne(item);
    if (view)
        view->forgetInspectedItem(item);
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        // The "Items" tab is no text editor: the cast gives null for it and it stays.
        auto* editor = qobject_cast<KNTextEditionWidget*>(tabs->widget(i));
        if (editor && editor->boardItem() == item) {
            tabs->removeTab(i);
            // removeTab only takes the page out of the tab widget; the editor itself has to be
            // deleted here.
            delete editor;
        }
    }
}

KNBoardItem* KNWatsThisDlg::cell() const
{
    return m_cell;
}

QList<KNBoardItem*> KNWatsThisDlg::items() const
{
    return m_items;
}
