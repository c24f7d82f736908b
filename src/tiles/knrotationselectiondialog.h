#pragma once

#include <QDialog>
#include <QMap>

class KNTilePackageTile;
class QAbstractButton;
class QSlider;
class QToolButton;

// The angle chooser opened at the pointer: one button per angle the grid and the tile
// allow, and for a freely rotating tile a slider with a button that takes its degrees.
class KNRotationSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    KNRotationSelectionDialog(KNTilePackageTile* tile, int currentAngle);

    // The flag of the button pressed (256 for the slider's), 0 without a choice.
    int selectedAngle() const;
    // The degrees of the choice; meaningful only when selectedAngle is not 0.
    int freeAngle() const;

private Q_SLOTS:
    void buttonReleased();
    void customValueChanged(int value);

private:
    int degrees = 0;
    int angleFlag = 0;
    QToolButton* customButton = nullptr;
    QSlider* slider = nullptr;
    KNTilePackageTile* tile;
    QMap<QAbstractButton*, int> buttonAngles;
};
