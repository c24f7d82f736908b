/*
 * Lets the user pick a recent project from the table, by Ok or by a double click. The constructor
 * styles the table with colours from the settings and fills it once. The choice is not stored when
 * the dialog closes: selectedFile() reads it from the table's current row, so the caller must ask
 * while the dialog still exists.
 */
#include "knrecentprojectsdialog.h"

#include "knrecentfilewidget.h"
#include "knsettingsmanager.h"
#include "ui_knrecentprojectsdialog.h"

KNRecentProjectsDialog::KNRecentProjectsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNRecentProjectsDialogClass)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/revert")));
    setWindowTitle(tr("Choose a file from history."));

    KNSettingsManager* settings = KNSettingsManager::instance();
    KNRecentFileTableWidget* table = ui->recentProjectsTableWidget;
    table->setColumnCount(1);
    table->setStyleSheet(
        QStringLiteral("QTableWidget {background-color: transparent; gridline-color: ")
        + settings->color(KNSettingsManager::SET_TABLEGRIDLINECOLOR).name()
        + QStringLiteral(";}QHeaderView::section {background-color: transparent;}QHeaderView {background-color: "
                         "#C8BFE7;}QTableCornerButton::section {background-color: transparent;}"
                         "QTableView::item:selected{ background-color : ")
        + settings->color(KNSettingsManager::SET_TABLESELECTIONCOLOR).name()
        + QStringLiteral("; selection-color : #000000;}"));
    connect(table, &QTableWidget::cellDoubleClicked, this, &KNRecentProjectsDialog::cellDoubleClicked);
    table->refresh();
    connect(ui->okButton, &QPushButton::released, this, &QDialog::accept);
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
}

KNRecentProjectsDialog::~KNRecentProjectsDialog()
{
    delete ui;
}

QString KNRecentProjectsDialog::selectedFile() const
{
    const QTableWidget* table = ui->recentProjectsTableWidget;
    // A header is a plain widget and no current row gives no widget, so the cast yields null for
    // both; the donation row passes the cast but its path is empty.
    const auto* row = qobject_cast<KNRecentFileWidget*>(table->cellWidget(table->currentRow(), 0));
    return row ? row->path() : QString();
}

void KNRecentProjectsDialog::cellDoubleClicked(int row, int column)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    // Headers and the donation row accept too, so an accepted dialog can still return "".
    accept();
}
