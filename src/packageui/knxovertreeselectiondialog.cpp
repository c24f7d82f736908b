/*
 * Wraps the node check tree in a fixed-width dialog whose Ok and Cancel map straight to accept and
 * reject. setPackage() fills the tree before the dialog is run, and the caller reads the checked
 * guids through treeWidget() afterwards.
 */
#include "knxovertreeselectiondialog.h"

#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "knxovertreeselectionwidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

KNXOverTreeSelectionDialog::KNXOverTreeSelectionDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    tree = new KNXOverTreeSelectionWidget(this);
    layout->addWidget(tree);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::released, this, &QDialog::accept);
    connect(cancel, &QPushButton::released, this, &QDialog::reject);
    setFixedWidth(450);
    setMinimumHeight(550);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/xy")));
    setWindowTitle(tr("Select nodes"));
}

void KNXOverTreeSelectionDialog::setPackage(KNTilePackage* package, const QStringList& selected)
{
    // The package is dereferenced here, so it must not be null, although the tree itself accepts
    // null. The game name goes into the title as text, so nothing here keeps the pointer.
    setWindowTitle(tr("Select nodes for ") + package->information()->gameName());
    tree->setPackage(package, selected);
}

KNXOverTreeSelectionWidget* KNXOverTreeSelectionDialog::treeWidget() const
{
    return tree;
}
