/*
 * Offers the rotation angles a tile allows and hands back the one picked. The constructor makes
 * the buttons and notes the flag of each in buttonAngles; a freely rotating tile also gets a
 * slider, whose value the extra button shows and takes. Releasing a button stores flag and degrees
 * together and accepts the dialog, so the caller reads both getters after it closes. Closed
 * another way, both stay 0.
 */
#include "knrotationselectiondialog.h"

#include "kntilepackagetile.h"

#include <QBoxLayout>
#include <QSlider>
#include <QToolButton>

namespace {

void tighten(QBoxLayout* layout)
{
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
}

QString degreesText(int degrees)
{
    return QStringLiteral("%1 %2").arg(degrees).arg(QChar(0x00B0));
}

} // namespace

KNRotationSelectionDialog::KNRotationSelectionDialog(KNTilePackageTile* tile, int currentAngle)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , tile(tile)
{
    auto* layout = new QVBoxLayout(this);
    tighten(layout);
    auto* angleRow = new QHBoxLayout;
    tighten(angleRow);
    layout->addLayout(angleRow);

    const bool free = tile && tile->isFreeRotation();
    const QList<int> available = tile ? tile->availableAngleList() : QList<int>();
    // With a null tile neither test lets an angle through, so the dialog comes up without buttons.
    for (int flag : KNTilePackageTile::gridAngles()) {
        if (!free && !available.contains(flag))
            continue;
        auto* button = new QToolButton(this);
        button->setText(degreesText(KNTilePackageTile::angleDegrees(flag)));
        connect(button, &QToolButton::released, this, &KNRotationSelectionDialog::buttonReleased);
        angleRow->addWidget(button);
        buttonAngles.insert(button, flag);
    }

    if (free) {
        auto* freeRow = new QHBoxLayout;
        tighten(freeRow);
        layout->addLayout(freeRow);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 359);
        // A custom angle of -1 means none is set: the slider then starts at the degrees of the
        // current grid angle.
        slider->setValue(tile->customAngle() != -1 ? tile->customAngle() : KNTilePackageTile::angleDegrees(currentAngle));
        freeRow->addWidget(slider);
        customButton = new QToolButton(this);
        customButton->setObjectName(QStringLiteral("customButton"));
        freeRow->addWidget(customButton);
        connect(customButton, &QToolButton::released, this, &KNRotationSelectionDialog::buttonReleased);
        // The slider is connected only below, so its first value would leave the button without
        // text.
        customValueChanged(slider->value());
        buttonAngles.insert(customButton, KNTilePackageTile::ANGLE_CUSTOM);
        connect(slider, &QSlider::valueChanged, this, &KNRotationSelectionDialog::customValueChanged);
    }
}

int KNRotationSelectionDialog::selectedAngle() const
{
    return angleFlag;
}

int KNRotationSelectionDialog::freeAngle() const
{
    return degrees;
}

void KNRotationSelectionDialog::buttonReleased()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button)
        return;
    angleFlag = buttonAngles.value(button);
    // The custom flag stands for no fixed degrees, so they come from the slider, which exists
    // whenever customButton does.
    degrees = button == customButton ? slider->value() : KNTilePackageTile::angleDegrees(angleFlag);
    accept();
}

void KNRotationSelectionDialog::customValueChanged(int value)
{
    customButton->setText(degreesText(value));
}
