#include "korvane.h"

#include "knsettingsmanager.h"
#include "ui_korvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyleFactory>

Korvane::Korvane(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::KorvaneClass)
{
    // The stored style name may be one this platform lacks; Fusion stands in while the
    // setting keeps its value.
    const QString styleName = KNSettingsManager::instance()->value(KNSettingsManager::SET_APPSTYLE).toString();
    if (QStyleFactory::keys().contains(styleName, Qt::CaseInsensitive))
        QApplication::setStyle(styleName);
    else
        QApplication::setStyle(QStringLiteral("Fusion"));

    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/die")));
}

Korvane::~Korvane()
{
    delete ui;
}

void Korvane::closeEvent(QCloseEvent* event)
{
    KNSettingsManager::instance()->save();
    QMainWindow::closeEvent(event);
}
