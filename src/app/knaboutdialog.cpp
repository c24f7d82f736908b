/*
 * Fills the about box from its Designer form: logo, product name, version text and a button that
 * opens a link. The form is set up first, because every later step works on its widgets. The size
 * is fixed last.
 */
#include "knaboutdialog.h"

#include "knlinks.h"
#include "knversion.h"
#include "ui_knaboutdialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>

KNAboutDialog::KNAboutDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNAboutDialogClass)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/help_faq")));

    logo = new QPixmap(QStringLiteral(":/Images/Brind"));
    ui->pictureLabel->setPixmap(logo);
    ui->pictureLabel->setBackgroundColor(Qt::white);

    // The title face is rarely installed outside Windows; the default face in bold keeps
    // the band's look.
    QFont nameFont = ui->softwareNameLabel->font();
    if (!QFontDatabase::families().contains(nameFont.family(), Qt::CaseInsensitive)) {
        nameFont.setFamily(QApplication::font().family());
        nameFont.setBold(true);
        ui->softwareNameLabel->setFont(nameFont);
    }
    ui->softwareNameLabel->setText(QStringLiteral(VELMORA_NAME));
    ui->line2Label->setText(QStringLiteral(VELMORA_VERSION_TEXT));
    connect(ui->pushButton, &QPushButton::clicked, this, [] { KNLinks::open(KNLinks::LINK_PRODUCT_SOCIAL_PAGE); });

    setFixedSize(size());
}

KNAboutDialog::~KNAboutDialog()
{
    delete ui;
    // A QPixmap has no QObject parent to free it, so the dialog deletes it itself.
    delete logo;
}
