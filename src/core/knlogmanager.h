#pragma once

#include <QObject>
#include <QString>

// Writes time-stamped lines to the current log file. The file is opened and closed for
// every line, so it is complete on disk while the program runs.
class KNLogManager : public QObject
{
    Q_OBJECT

public:
    static KNLogManager* instance();

    bool log(const QString& text, bool ret = true);
    bool clear();
    bool setFileName(const QString& path);
    QString fileName() const;

private:
    KNLogManager() = default;

    QString currentFileName;
};
