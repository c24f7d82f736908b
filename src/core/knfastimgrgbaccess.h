#pragma once

#include <QObject>
#include <QRgb>

#include <memory>

class QImage;
struct KNFastImgRGBAccessPrivate;

// Direct reads and writes of the pixels of a 32-bit image, without bounds checks. The
// image must outlive the accessor; it is detached once, at construction.
class KNFastImgRGBAccess : public QObject
{
public:
    explicit KNFastImgRGBAccess(QImage* image);
    ~KNFastImgRGBAccess() override;

    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb value);

private:
    std::unique_ptr<KNFastImgRGBAccessPrivate> d;
};
