#pragma once

#include <QDialog>

class KNAssetCreator;
class KNEditorIcon;
class KNTreeWidgetOption;

// Asks for an asset creator's numbers, then makes its picture as a new editor icon for the
// text being edited.
class KNAssetCreatorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNAssetCreatorDialog(KNAssetCreator* creator);

    // The new, registered icon after ok; null before, or when no picture could be made.
    KNEditorIcon* editorIcon() const;

public Q_SLOTS:
    void ok();
    void cancel();

private:
    KNAssetCreator* creator;
    KNTreeWidgetOption* optionTree;
    KNEditorIcon* m_editorIcon = nullptr;
};
