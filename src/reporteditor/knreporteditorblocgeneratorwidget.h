#pragma once

#include <QWidget>

class KNReportEditorControlsWidget;
class KNTilePackageEditorContentEditor;
class QToolButton;

// Generates a new page item from a bloc generator's template bloc.
class KNReportEditorBlocGeneratorWidget : public QWidget
{
    Q_OBJECT

public:
    KNReportEditorBlocGeneratorWidget(KNTilePackageEditorContentEditor* editor, KNReportEditorControlsWidget* controls);

    // Off once the editor has generated its most items on the current page.
    void updateAddButton();

public Q_SLOTS:
    void addNewBloc();

private:
    KNTilePackageEditorContentEditor* editor;
    KNReportEditorControlsWidget* controls;
    QToolButton* button;
};
