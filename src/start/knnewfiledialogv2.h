#pragma once

#include <QDialog>
#include <QSize>

class KNNewFileWidget;
class KNTilePackage;
class QListWidgetItem;
class QStatusBar;

namespace Ui {
class KNNewFileDialogV2Class;
}

// The "New project" dialog: turns the choice of game, add-ons, template, board size and
// preset options into data/temp/new_board.knv, whose path the opener then opens.
class KNNewFileDialogV2 : public QDialog
{
    Q_OBJECT

public:
    explicit KNNewFileDialogV2(QWidget* parent = nullptr);
    ~KNNewFileDialogV2() override;

    // A size of (-1, -1) takes the custom options' width and height. False, with the
    // project path unset, when the file could not be written.
    bool buildNewProject(KNTilePackage* game, QSize boardSize, bool withAddOns);
    QString projectPath() const;
    KNNewFileWidget* newFileWidget() const;

public Q_SLOTS:
    void createBoard();
    void itemDoubleClicked(QListWidgetItem* item);

private:
    // Says the project was not written, with the system's reason when there is one.
    void showFailure(const QString& reason);

    Ui::KNNewFileDialogV2Class* ui;
    QStatusBar* statusBar;
    KNNewFileWidget* widget;
    QString m_projectPath;
    // Why the last buildNewProject could not write the project file; "" when unknown.
    QString writeError;
};
