#include "knwelcomepage.h"

#include "knversion.h"

#include <QLabel>
#include <QVBoxLayout>

KNWelcomePage::KNWelcomePage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(VELMORA_NAME));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 3);
    title->setFont(font);
    layout->addWidget(title);
}
