#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Decodes the picture files a package source names, on the thread pool, while the package is
// read. The readers still open every file themselves, check it and report what they report;
// they only take the decoded picture instead of decoding it again, so a load gives the same
// pictures and the same log with or without it. Lives for one load; created and asked on the
// GUI thread.
class KNPicturePrefetch
{
public:
    // Starts decoding the pictures that the "filename" and "mask" keys of the converted source
    // name as plain file names of the folder.
    KNPicturePrefetch(const QString& folder, const QString& convertedFile);
    // Waits for the pictures still being decoded.
    ~KNPicturePrefetch();
    KNPicturePrefetch(const KNPicturePrefetch&) = delete;
    KNPicturePrefetch& operator=(const KNPicturePrefetch&) = delete;

    // The decoded picture of the file by any prefetch alive, handed out once; none when the
    // file was not prefetched.
    static std::optional<QImage> take(const QString& file);
    // The threads the prefetch decodes on.
    static int threadCount();

private:
    struct Item;

    QList<std::shared_ptr<Item>> items;
};
