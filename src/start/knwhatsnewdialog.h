#pragma once

#include <QDialog>

// The what's-new dialog. For now there is no news to show.
class KNWhatsNewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNWhatsNewDialog(QWidget* parent = nullptr);

    // Shows the news when they were not seen yet, or always.
    void showNews(bool always);
};
