#pragma once

#include "knmessagemanager.h"

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QWidget>

class KNReportEditableItemsWidget;
class KNReportPageItem;
class KNReportTemplateEditorWidget;
class KNTilePackageEditorContentEditor;
class KNTilePackageReportEditor;
class KNTreeWidgetOption;
class QCheckBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidgetItem;

// The report editor's side panel: the controls that fill the current report page, the
// page's generated items, the inline items and the template, above the auto-refresh switch.
// Every report widget asks for a rendering through postMessage, which holds the request back
// while auto-refresh is off.
class KNReportEditorControlsWidget : public QWidget
{
    Q_OBJECT

public:
    enum Page { PAGE_EDITOR = 0, PAGE_NO_PACKAGE = 1, PAGE_NO_REPORT = 2, PAGE_EMPTY = 3 };

    KNReportEditorControlsWidget();
    ~KNReportEditorControlsWidget() override;

    // Sent only while auto-refresh is on; otherwise the switch turns red until the next rendering.
    void postMessage(int code, const QVariant& value);
    void requestRefresh(bool clearBoardCache);
    void postForceRefreshFragments(const QStringList& fragments);
    void setEditableItemCount(int count);

    // The rows of the "Page" tab.
    void refreshPageOptions();
    void refreshTextFragments(KNTilePackageEditorContentEditor* editor);
    void refreshAllTextFragments();
    // The rows of the generated items under their generators.
    void refreshGeneratedItems();
    void highlightPageItem(KNReportPageItem* item);

    // The current package's report controller; null for a game without report.
    static KNTilePackageReportEditor* controller();
    // Whether a project of a game is open: not while one loads, nor after it was closed.
    static bool gameOpen();

    // A panel made while a project is open shows at once what the project calls for, as
    // when it opened; without an open project it keeps its empty page.
    void showOpenProject();

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);
    void refreshSlot();
    void autoRefeshCheckStateChanged(int state);
    void chooseReportPackage();
    void colorChanged(QString key, QColor color);
    void spinValueChanged(int value);
    void currentIndexChanged(int index);
    void removeTextFromDBEditor();
    void removeGenerated();
    void generatedValueChanged(int value);
    void checkStateChanged(int state);
    void generatedComboValueChanged(int index);

private:
    QWidget* messagePage(const QString& picture, const QString& text);
    void clearControls();
    void projectOpened();
    void showPanelPage();
    // Null for an editor that gets no row.
    QTreeWidgetItem* addEditorRow(KNTilePackageEditorContentEditor* editor, int number);
    void addItemRows(KNReportPageItem* item, int number, QTreeWidgetItem* generatorRow);
    void sendNow(KNMessageManager::_Message code, const QVariant& value = QVariant());
    // The item a generated item's control names; null when gone.
    KNReportPageItem* senderItem(QString& prefix) const;

    QWidget* noPackagePage;
    QWidget* editorPage;
    QWidget* noReportPage;
    QTabWidget* tabWidget;
    QCheckBox* autoRefresh;
    QStackedWidget* pages;
    KNTreeWidgetOption* optionTree;
    KNReportTemplateEditorWidget* templateEditor;
    KNReportEditableItemsWidget* editableItems;
    KNReportPageItem* highlightedItem = nullptr;
    QMap<KNReportPageItem*, QTreeWidgetItem*> itemRows;
    QMap<KNTilePackageEditorContentEditor*, QTreeWidgetItem*> generatorRows;
    QMap<KNTilePackageEditorContentEditor*, QTreeWidgetItem*> textFragmentRows;
};
