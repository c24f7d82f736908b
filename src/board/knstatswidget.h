#pragma once

#include <QVariant>
#include <QWidget>

#include "knmessagemanager.h"

namespace Ui {
class KNStatsWidgetClass;
}

// The statistics panel: what the current package holds, the text tiles and how many items
// lie on each level of the board. It keeps nothing of its own and rebuilds its values when
// the package views are refreshed or the board's items change.
class KNStatsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNStatsWidget(QWidget* parent = nullptr);
    ~KNStatsWidget() override;

    void refresh();

public Q_SLOTS:
    void messageReceived(KNMessageManager::_Message message, QVariant value);

private:
    void showPackage();
    void showBoard();
    void setValue(const QString& key, const QString& text);

    Ui::KNStatsWidgetClass* ui;
};
