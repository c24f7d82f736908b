#pragma once

#include <QWidget>

// The start page shown until the first project loads. For now a plain page with the
// program's name.
class KNWelcomePage : public QWidget
{
    Q_OBJECT

public:
    explicit KNWelcomePage(QWidget* parent = nullptr);
};
