#pragma once

#include <QObject>
#include <QStringList>

class QDateTime;

// Writes the three files a new package needs to load (description.ini, content_1.ini
// with the chosen pictures as bitmaps, content_100.ini) from the new-package settings
// 651 to 659.
class KNBasePackage : public QObject
{
    Q_OBJECT

public:
    // Picture file names relative to the package folder; any folder part is dropped.
    void setPictureFiles(const QStringList& files);

    // Writes content_1.ini, description.ini and content_100.ini in that order and stops
    // at the first file that cannot be written (files written before it stay).
    bool createPackageFiles(const QString& folder);
    bool writeContent1(const QString& folder);
    bool writeDescription(const QString& folder);
    bool writeContent100(const QString& folder);

    // The base followed by "yy", the milliseconds since midnight, the day of the year and
    // the English short day name, all without leading zeros.
    static QString makeGuid(const QString& base);
    static QString makeGuid(const QString& base, const QDateTime& when);

private:
    bool writeFile(const QString& folder, const QString& name, const QString& content);

    QStringList pictureFiles;
};
