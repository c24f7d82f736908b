#pragma once

#include <QTableWidget>

// The recent projects as a one-column table: a "Pinned" and a "Recent projects" section,
// each opened by a header row, one row per project and one donation row among them.
class KNRecentFileTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit KNRecentFileTableWidget(QWidget* parent = nullptr);

    // Rebuilds every row from the recent list. The old rows are deleted later, so a row may
    // ask for this from one of its own slots.
    void refresh();

private:
    QWidget* sectionHeader(const QString& picture, const QString& title);
};
