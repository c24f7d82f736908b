#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class KNScript;
class KNXOverPackage;

namespace Ui {
class KNXOverDialogClass;
}

// Puts every entry of source into target, replacing target's value under an equal key.
void mergePackagesCount(QMap<QString, int>& target, const QMap<QString, int>& source);

// Adds, removes and edits the cross-overs of the open project on copies of its records;
// Ok rebuilds the project with the new cross-over groups.
class KNXOverDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNXOverDialog(QWidget* parent = nullptr);
    ~KNXOverDialog() override;

    // Shows the "XOver" warning page first; refusing it returns 0 without this dialog.
    int exec() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

public Q_SLOTS:
    void done();
    void editTree();
    void addXOver();
    void removeXOver();

private:
    void readProjectCrossOvers();
    void readInitialCounts();
    void fillTree(bool readBackFirst);
    void readTree();
    KNXOverPackage* crossOverByPreGuid(const QString& preGuid) const;
    void saveExpandedStates();
    void restoreExpandedStates();
    void preparePackagesCount(KNScript& script);

    QStringList initialCountGuids;
    QMap<QString, int>* packageCounts;
    QList<KNXOverPackage*> crossOvers;
    QMap<QString, bool> expandedRows;
    Ui::KNXOverDialogClass* ui;
};
