#pragma once

#include <QWidget>

class KNTilePackage;
class QSpinBox;

// One package row of the lists where a project's packages are chosen: the package's name
// and how many times it is loaded, or, for a report package, a log icon on a tinted row.
class KNProjectAddonsWidget : public QWidget
{
public:
    // count -1 takes the number the current project stores for the package (1 without one).
    KNProjectAddonsWidget(KNTilePackage* package, bool mainPackage, int count);
    ~KNProjectAddonsWidget() override;

    // 1 for a report package.
    int count() const;
    bool isMainPackage() const;
    KNTilePackage* package() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mainPackage;
    // Kept from the start: the row may be painted after a board rebuild has let its package go.
    bool reportPackage;
    QSpinBox* spinBox = nullptr;
    KNTilePackage* m_package;
};
