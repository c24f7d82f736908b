#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class KNTilePackage;
class KNTilePackageInformation;
class KNTreeWidgetOption;
class QListWidget;
class QListWidgetItem;
class QUrl;

namespace Ui {
class KNNewFileWidgetClass;
}

// The chooser a new project is made from: the installed games, the chosen game's add-ons
// with their counts and its templates, and a preview or the custom board options. It also
// serves as a plain package list (cross-over game, report package).
class KNNewFileWidget : public QWidget
{
    Q_OBJECT

public:
    // Data of the template list items under role 3002.
    enum TemplateKind { TEMPLATE_CUSTOM = 10001, TEMPLATE_FILE = 10002 };

    explicit KNNewFileWidget(QWidget* parent = nullptr);
    ~KNNewFileWidget() override;

    void fillGameList();
    // The game's report packages, as a plain list headed "Report".
    void fillReportList(KNTilePackage* game);
    void hideAddOnAndTemplateLists();

    QListWidget* gameListWidget() const;
    QListWidget* templateListWidget() const;
    KNTreeWidgetOption* boardOptionsTree() const;
    KNTilePackage* currentGame() const;

    // Package guid -> count for every counted row above 1, the game's row included.
    void packageCounts(QMap<QString, int>& counts) const;
    // The chosen add-ons in ascending addon_priority, then guid.
    QList<KNTilePackageInformation*> addOnPackages() const;
    QList<KNTilePackageInformation*> projectPackages() const;
    // The choices of the custom options; empty unless "<Custom>" is current.
    QStringList presetKeys() const;
    // Copies the current template's project file to path (new_board.knv when empty); the
    // path, or "" when no template is current or the file could not be put there. missing,
    // when given, tells whether the package lacks the template's file; error receives why
    // the file could not be put there, when that is known.
    QString writeTemplateProject(const QString& path, bool* missing = nullptr, QString* error = nullptr);
    // The file name of the current template; "" when none is current.
    QString currentTemplateFile() const;

public Q_SLOTS:
    void createBoard();
    void itemDoubleClicked(QListWidgetItem* item);
    void addOnChanged(QListWidgetItem* item);
    void anchorClicked(const QUrl& url);
    void gameChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void templateChanged(QListWidgetItem* current, QListWidgetItem* previous);

private:
    void buildBoardOptions();
    void fillTemplateList();
    void fillCustomOptions();
    void showGamePreview(KNTilePackage* game);
    void showTemplatePreview(QListWidgetItem* item);
    void addAddOnRow(QWidget* row, QListWidgetItem* item);
    void addReportRow(const QList<KNTilePackage*>& reports);
    QListWidgetItem* currentTemplateItem(int kind) const;

    Ui::KNNewFileWidgetClass* ui;
    QList<KNTilePackage*> templatePackages;
    bool templateSignalsEnabled = true;
    bool addOnSignalsEnabled = true;
};
