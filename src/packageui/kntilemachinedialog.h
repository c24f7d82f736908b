#pragma once

#include <QDialog>

namespace Ui {
class KNTileMachineDialogClass;
}

// Repeats a text template once per tile and replaces the counters {1} to {10} of each
// copy by numbers, so that a run of similar package entries is typed once.
class KNTileMachineDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNTileMachineDialog(QWidget* parent = nullptr);
    ~KNTileMachineDialog() override;

    // The source once per tile, each copy ended by CR LF, with counter n ({1} to {10})
    // replaced by starts[n - 1] plus the copy index, zero-filled to digits[n - 1].
    static QString expand(const QString& source, int tiles, const QList<int>& digits, const QList<int>& starts);

public Q_SLOTS:
    void generate();

private:
    Ui::KNTileMachineDialogClass* ui;
};
