#pragma once

#include <QWidget>

class KNReportEditorControlsWidget;
class KNTilePackageEditorContentEditor;
class QToolButton;

// The buttons beside a content editor's row: a switch that hides or shows its bloc and a
// button that opens the text editor on it.
class KNReportEditorCustomEditorWidget : public QWidget
{
    Q_OBJECT

public:
    KNReportEditorCustomEditorWidget(KNReportEditorControlsWidget* controls, KNTilePackageEditorContentEditor* editor);

public Q_SLOTS:
    void editBloc();
    void hideBloc();

private:
    KNReportEditorControlsWidget* controls;
    KNTilePackageEditorContentEditor* editor;
};
