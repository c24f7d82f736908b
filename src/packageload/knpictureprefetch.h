#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Decodes the picture files a package source names, on the thread pool, while the package is
// read. The readers check what the prefetch read of each file (its size, its pixels) as they
// would check the file and report what they report; they only take the decoded picture instead
// of decoding it again, so a load gives the same pictures and the same log with or without it.
// Lives for one load; created and asked on the GUI thread.
class KNPicturePrefetch
{
public:
    // What was read of one file: the size its header gives, and its pixels.
    struct Picture
    {
        QSize size;
        QImage image;
    };

    // Starts decoding the pictures that the "filename" and "mask" keys of the converted source
    // name as plain file names of the folder.
    KNPicturePrefetch(const QString& folder, const QString& convertedFile);
    // Waits for the pictures still being decoded.
    ~KNPicturePrefetch();
    KNPicturePrefetch(const KNPicturePrefetch&) = delete;
    KNPicturePrefetch& operator=(const KNPicturePrefetch&) = delete;

    // The picture of the file read by any prefetch alive, handed out once; none when the file
    // was not prefetched or was left to the reader (past the caps).
    static std::optional<Picture> take(const QString& file);
    // The threads the prefetch decodes on.
    static int threadCount();

private:
    struct Item;
    struct Budget;

    std::shared_ptr<Budget> budget;
    QList<std::shared_ptr<Item>> items;
};
