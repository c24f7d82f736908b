/*
 * Expands a text template into numbered copies. The constructor fills the option tree with one
 * tile count and, for each counter, a digit count and a start number. generate() reads them back
 * into two lists and hands them with the source text to expand(), a static function that touches
 * no widget and can be called without a dialog.
 */
#include "kntilemachinedialog.h"

#include "kntreewidgetoption.h"
#include "ui_kntilemachinedialog.h"

#include <QSpinBox>

namespace {

const int kCounters = 10;

QString counterName(int n)
{
    return QStringLiteral("{%1}").arg(n);
}

} // namespace

KNTileMachineDialog::KNTileMachineDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNTileMachineDialogClass)
{
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Machine")));
    ui->setupUi(this);

    KNTreeWidgetOption* options = ui->optionWidget;
    options->setHeaderHidden(true);
    options->setColumnCount(2);
    options->setColumnWidth(0, 120);
    options->addOption(QStringLiteral("TILES"), KNTreeOption::OPT_SPINBOX, tr("Number of tiles"),
                       QList<QVariant>{10, 1, 999});
    for (int n = 1; n <= kCounters; ++n) {
        const QString counter = counterName(n);
        options->addOption(counter + QStringLiteral("_D"), KNTreeOption::OPT_SPINBOX, counter + tr(" digits"),
                           QList<QVariant>{1, 1, 99});
        options->addOption(counter + QStringLiteral("_S"), KNTreeOption::OPT_SPINBOX, counter + tr(" starts at"),
                           QList<QVariant>{1, 0, 99});
    }
    options->fitLabelColumn();

    ui->generateButton->setIcon(QIcon(QStringLiteral(":/Korvane/Options")));
    connect(ui->generateButton, SIGNAL(released()), this, SLOT(generate()));
}

KNTileMachineDialog::~KNTileMachineDialog()
{
    delete ui;
}

QString KNTileMachineDialog::expand(const QString& source, int tiles, const QList<int>& digits,
                                    const QList<int>& starts)
{
    QString result;
    for (int i = 0; i < tiles; ++i) {
        // Each copy starts from the untouched source, since replacing uses up the counters. With
        // source "T{1}", 2 tiles, 3 digits and start 5, the lines are "T005" and "T006". The digit
        // count is a minimum width: 1 digit starting at 9 gives "9", then "10".
        QString text = source;
        // In counter order on the text already replaced: "{{1}0}" becomes "{10}" for counter 10.
        for (int n = 1; n <= qMin(kCounters, qMin(digits.size(), starts.size())); ++n)
            text.replace(counterName(n),
                         QStringLiteral("%1").arg(starts.at(n - 1) + i, digits.at(n - 1), 10, QLatin1Char('0')));
        result += text + QStringLiteral("\r\n");
    }
    return result;
}

void KNTileMachineDialog::generate()
{
    const KNTreeWidgetOption* options = ui->optionWidget;
    QList<int> digits;
    QList<int> starts;
    for (int n = 1; n <= kCounters; ++n) {
        // The keys must match those the constructor adds, such as "{1}_D". The lists are filled in
        // counter order because expand() looks for counter n at index n - 1.
        digits << options->spinBox(counterName(n) + QStringLiteral("_D"))->value();
        starts << options->spinBox(counterName(n) + QStringLiteral("_S"))->value();
    }
    ui->finalTextEdit->setPlainText(expand(ui->sourceTextEdit->toPlainText(),
                                           options->spinBox(QStringLiteral("TILES"))->value(), digits, starts));
}
