#pragma once

#include <QDockWidget>

// One of the main window's side panels, known by its dock id. It registers with the docks
// manager while it exists, so "open" and "exists" are the same thing.
class KNDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    KNDockWidget(QWidget* parent, int id);
    ~KNDockWidget() override;

    int dockId() const;

private:
    int id;
};
