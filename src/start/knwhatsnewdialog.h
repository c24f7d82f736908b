#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class KNWhatsNewDialogClass;
}

// The news pages of the interface language, opened on the page of this build, with first,
// previous, next and last buttons.
class KNWhatsNewDialog : public QDialog
{
    Q_OBJECT

public:
    // The news page of this build carries the build number as its file name.
    static const int NEWS_NUMBER = 122;

    explicit KNWhatsNewDialog(QWidget* parent = nullptr);
    ~KNWhatsNewDialog() override;

    // Shows the news modally unless always is false and they were marked as seen; the result
    // of exec(), or 0 when nothing was shown.
    int showNews(bool always);
    void loadPage();
    void updateNavigation();

public Q_SLOTS:
    void navigate();

private:
    Ui::KNWhatsNewDialogClass* ui;
    QStringList pages;
    QString currentPage;
};
