/*
 * Builds the recent projects table from scratch on each refresh: up to two sections, each a header
 * row followed by project rows, with a donation row mixed in once two projects are listed. The row
 * count is worked out first, then one running row index is shared by the lambdas that place
 * headers, projects and the donation row. A second counter follows projects only, which is what
 * the donation position is measured in.
 */
#include "knrecentfiletablewidget.h"

#include "knrecentfiles.h"
#include "knrecentfilewidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

namespace {

const int kProjectRowHeight = 72;
const int kHeaderRowHeight = 40;
const int kDonationRowHeight = 80;
const int kSectionPictureSide = 24;
// Counted in projects from zero, headers left out.
const int kFirstDonationPosition = 3;

} // namespace

KNRecentFileTableWidget::KNRecentFileTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    setColumnCount(1);
    verticalHeader()->hide();
    horizontalHeader()->hide();
}

QWidget* KNRecentFileTableWidget::sectionHeader(const QString& picture, const QString& title)
{
    // Made without a parent; setCellWidget() takes ownership when the header is placed.
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    auto* icon = new QLabel;
    icon->setFixedSize(kSectionPictureSide, kSectionPictureSide);
    icon->setPixmap(QPixmap(picture).scaledToWidth(kSectionPictureSide, Qt::SmoothTransformation));
    auto* text = new QLabel(title);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    layout->addWidget(icon);
    layout->addWidget(text);
    return header;
}

void KNRecentFileTableWidget::refresh()
{
    // Removing the rows releases their widgets with deferred deletion.
    clear();
    setRowCount(0);

    KNRecentFiles recent;
    QList<KNRecentFileEntry> pinned = recent.files(false, true);
    QList<KNRecentFileEntry> others = recent.files(true, false);
    // Counted before a full list is trimmed, since the donation row takes over the dropped
    // project's row: 3 pinned and 7 others need 12 rows both before and after. A shorter list
    // gains a row: 2 and 3 need 7, then 8.
    int rows = int(pinned.size() + others.size()) + (pinned.isEmpty() ? 0 : 1) + (others.isEmpty() ? 0 : 1);
    int donationPosition = -1;
    const int total = int(pinned.size() + others.size());
    if (total >= 2) {
        // A full list gives its last project's row to the donation row.
        if (total == KNRecentFiles::MAX_FILES) {
            if (!others.isEmpty())
                others.removeLast();
            else
                pinned.removeLast();
        } else {
            ++rows;
        }
        // Gives 3 to 7. With 5 projects, 6 is never reached in the loop and the donation row goes
        // last.
        donationPosition = kFirstDonationPosition + KNRecentFileWidget::draw(0, 4);
    }

    setRowCount(rows);
    verticalHeader()->setMinimumSectionSize(2);
    verticalHeader()->setDefaultSectionSize(kProjectRowHeight);
    horizontalHeader()->setStretchLastSection(true);

    int row = 0;
    int project = 0;
    bool donationPlaced = false;
    auto placeDonation = [&]() {
        auto* banner = new KNRecentFileWidget(this);
        banner->setDonation();
        setCellWidget(row, 0, banner);
        setRowHeight(row, kDonationRowHeight);
        ++row;
        donationPlaced = true;
    };
    auto placeSection = [&](const QList<KNRecentFileEntry>& entries, const QString& picture, const QString& title,
                            bool pinnedSection) {
        if (entries.isEmpty())
            return;
        setCellWidget(row, 0, sectionHeader(picture, title));
        setRowHeight(row, kHeaderRowHeight);
        ++row;
        for (const KNRecentFileEntry& entry : entries) {
            // Tested after the section header is placed, so the donation row can stand directly
            // below the second header but never above it.
            if (project == donationPosition)
                placeDonation();
            auto* file = new KNRecentFileWidget(this);
            file->setFile(entry.path);
            file->setPinChecked(pinnedSection);
            setCellWidget(row, 0, file);
            setRowHeight(row, kProjectRowHeight);
            ++row;
            ++project;
        }
    };
    placeSection(pinned, QStringLiteral(":/Korvane/Pin"), tr("Pinned"), true);
    placeSection(others, QStringLiteral(":/Korvane/date_time"), tr("Recent projects"), false);
    if (!donationPlaced && donationPosition != -1)
        placeDonation();
}
