#pragma once

#include <QObject>
#include <QString>

// Writes the pages of the current project's report into a PDF document, one report page per
// PDF page, each page picture drawn over the whole PDF page.
class KNReportPDFExporter : public QObject
{
    Q_OBJECT

public:
    KNReportPDFExporter();

    // False when the project has no report or the file could not be written; an existing
    // file is then left as it was.
    bool exportToPdf(const QString& fileName);
    // Why the last export failed as the system put it (for example "Permission denied");
    // empty when the system gave no reason.
    QString errorString() const;

private:
    // Logs the failure; a reason from the system is kept for the user as well.
    bool failed(const QString& fileName, const QString& reason, bool systemReason = false);

    QString m_errorString;
};
