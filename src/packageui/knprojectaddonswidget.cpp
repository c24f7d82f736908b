/*
 * Lays out one package row: the game name, a stretch, then either a log picture or a spin box. The
 * kind of package is read once in the constructor and decides both that choice and whether
 * paintEvent tints the row. A row with a spin box reports its value through count(); a row without
 * one leaves the pointer null, and count() then answers 1.
 */
#include "knprojectaddonswidget.h"

#include "knplaintext.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>

namespace {

const int kReportPackageKind = 2;
const int kAddOnIndent = 20;
const QColor kReportRowColour(127, 130, 187, 255);

bool isReportPackage(const KNTilePackage* package)
{
    return package->information()->packageKind() == kReportPackageKind;
}

} // namespace

KNProjectAddonsWidget::KNProjectAddonsWidget(KNTilePackage* package, bool mainPackage, int count)
    : mainPackage(mainPackage)
    , reportPackage(isReportPackage(package))
    , m_package(package)
{
    auto* layout = new QHBoxLayout(this);
    QMargins margins = layout->contentsMargins();
    margins.setTop(3);
    margins.setBottom(3);
    if (!mainPackage)
        margins.setLeft(kAddOnIndent);

    KNTilePackageInformation* information = package->information();
    QLabel* name = KNPlainText::label(information->gameName(), this);
    if (mainPackage) {
        QFont bold = font();
        bold.setBold(true);
        name->setFont(bold);
    }
    layout->addWidget(name);
    layout->setContentsMargins(margins);
    layout->addStretch();

    if (reportPackage) {
        auto* icon = new QLabel(this);
        icon->setPixmap(QPixmap(QStringLiteral(":/Korvane/Log")).scaledToWidth(24, Qt::SmoothTransformation));
        layout->addWidget(icon);
        return;
    }
    spinBox = new QSpinBox(this);
    spinBox->setFixedWidth(45);
    // The range goes in before the value because QSpinBox clamps what it is given: a stored 5
    // under a limit of 3 shows as 3. A main package starts at 1 and so cannot be set to nothing,
    // while an add-on may go down to 0.
    spinBox->setMinimum(mainPackage ? 1 : 0);
    spinBox->setMaximum(information->instanceLimit());
    if (count == -1) {
        const QMap<QString, int>* counts = KNRessourceManager::instance()->tilePackage()->packagesCountMap();
        count = counts->value(information->guid(), 1);
    }
    spinBox->setValue(count);
    layout->addWidget(spinBox);
}

KNProjectAddonsWidget::~KNProjectAddonsWidget() = default;

int KNProjectAddonsWidget::count() const
{
    return spinBox ? spinBox->value() : 1;
}

bool KNProjectAddonsWidget::isMainPackage() const
{
    return mainPackage;
}

KNTilePackage* KNProjectAddonsWidget::package() const
{
    return m_package;
}

void KNProjectAddonsWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (!reportPackage)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), kReportRowColour);
}
