#pragma once

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class KNTilePackage;

namespace Ui {
class KNRecentFileWidgetClass;
}

// One row of the recent projects table: a project (package picture, file name, version,
// last save, pin button) or the donation row with its rotating coffee banner.
class KNRecentFileWidget : public QWidget
{
    Q_OBJECT

public:
    // The table is the parent and the table that a pin change refreshes.
    explicit KNRecentFileWidget(QWidget* table);
    ~KNRecentFileWidget() override;

    void setFile(const QString& path);
    void setPinChecked(bool checked);
    void setDonation();
    QString path() const;
    bool isDonation() const;
    bool fileMissing() const;

    // Every random choice of the table and its banners: a whole number from lowest to
    // highest, both included. Tests fix it; an empty function restores the random draws.
    using Draw = std::function<int(int lowest, int highest)>;
    static int draw(int lowest, int highest);
    static void setDraw(const Draw& draw);

public Q_SLOTS:
    void setDonnationLabels();
    void pinProject();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setPackage(KNTilePackage* package);
    void loadDonationStrings();

    Ui::KNRecentFileWidgetClass* ui;
    QColor background;
    QTimer bannerTimer;
    bool donation = false;
    QString filePath;
    QPixmap question;
    QPixmap coffee;
    // The game's picture, shared rather than pointed at: a package manager restart frees the
    // game it came from while the start page still shows this row.
    QPixmap thumbnail;
    QWidget* table;
    QStringList titles;
    QStringList subtitles;
};
