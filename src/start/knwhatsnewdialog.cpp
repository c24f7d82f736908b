#include "knwhatsnewdialog.h"

KNWhatsNewDialog::KNWhatsNewDialog(QWidget* parent)
    : QDialog(parent)
{
}

void KNWhatsNewDialog::showNews(bool)
{
}
