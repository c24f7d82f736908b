#pragma once

#include <QWidget>

class KNReportEditorControlsWidget;
class KNTilePackageEditorContentEditor;
class QComboBox;

// Appends entries of a report database to a text composer's list of fragments.
class KNReportEditorDBTextComposerWidget : public QWidget
{
    Q_OBJECT

public:
    KNReportEditorDBTextComposerWidget(KNTilePackageEditorContentEditor* editor, KNReportEditorControlsWidget* controls);

public Q_SLOTS:
    void addNewTextFragment();

private:
    KNTilePackageEditorContentEditor* editor;
    KNReportEditorControlsWidget* controls;
    QComboBox* combo;
};
