#pragma once

#include <QDialog>

class KNTemplateModel;
class QListWidgetItem;

namespace Ui {
class KNModelSelectionDialogClass;
}

// Lets the user pick one template model of the current report package for a new report
// instance.
class KNModelSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNModelSelectionDialog(QWidget* parent = nullptr);
    ~KNModelSelectionDialog() override;

    // The model of the list's current item; null without one.
    KNTemplateModel* selectedModel() const;

public Q_SLOTS:
    void ok();
    void itemDoubleClicked(QListWidgetItem* item);

private:
    Ui::KNModelSelectionDialogClass* ui;
};
