/*
 * Keeps one package picture and its optional mask as raw pixmap pointers that the object deletes
 * itself, except for the picture while the shared flag is set. Loading puts a decoded file into
 * one of the two slots through the setters, which dispose of the old pixmap. Masking is a separate
 * step that changes the picture in place, so it has an effect only once both slots are filled.
 */
#include "kntilepackagebitmap.h"

#include "knlogger.h"
#include "knpictureprefetch.h"
#include "knutils.h"

#include <QBitmap>
#include <QImageReader>
#include <QPixmap>

namespace {

QPixmap* readPicture(const QString& file)
{
    // A picture read ahead by the load is the one this reader would give.
    std::optional<KNPicturePrefetch::Picture> prefetched = KNPicturePrefetch::take(file);
    std::optional<QImageReader> reader;
    if (!prefetched)
        reader.emplace(file);
    // For a file not read ahead, the size is asked before decoding, so a picture that fails the
    // check is refused before its pixels are read. An invalid size skips the check and leaves the
    // verdict to the decoding.
    const QSize size = prefetched ? prefetched->size : reader->size();
    if (size.isValid() && !KNUtils::checkPictureSize(size, KNUtils::tr("Picture \"%1\"").arg(file)))
        return nullptr;
    QImage image = prefetched ? std::move(prefetched->image) : reader->read();
    if (image.isNull())
        return nullptr;
    // Handed over, so that the pixmap takes the pixels in place instead of copying them.
    return new QPixmap(QPixmap::fromImage(std::move(image)));
}

} // namespace

KNTilePackageBitmap::KNTilePackageBitmap()
    : m_maskColour(Qt::white)
{
}

KNTilePackageBitmap::~KNTilePackageBitmap()
{
    if (!m_shared)
        delete m_picture;
    delete m_maskPicture;
}

void KNTilePackageBitmap::setPixmap(QPixmap* picture)
{
    // Setting the held pointer again must not delete it, or the member would dangle.
    if (picture == m_picture)
        return;
    if (!m_shared)
        delete m_picture;
    m_picture = picture;
}

void KNTilePackageBitmap::setMaskPixmap(QPixmap* picture)
{
    if (picture == m_maskPicture)
        return;
    delete m_maskPicture;
    m_maskPicture = picture;
}

bool KNTilePackageBitmap::load(const QString& file, bool mask)
{
    QPixmap* picture = readPicture(file);
    if (mask) {
        setMaskPixmap(picture);
        if (picture)
            m_maskFileName = file;
    } else {
        // The setter also runs for a null picture, which is how a failed load empties the slot;
        // the file name changes only on success.
        setPixmap(picture);
        if (picture)
            m_fileName = file;
    }
    return picture != nullptr;
}

bool KNTilePackageBitmap::applyMask()
{
    if (m_maskPicture && m_picture)
        m_picture->setMask(m_maskPicture->createMaskFromColor(m_maskColour, Qt::MaskInColor));
    return true;
}

int KNTilePackageBitmap::shared() const
{
    return m_shared;
}

void KNTilePackageBitmap::setShared(int shared)
{
    // The flag is tested when the picture is replaced or this object is destroyed, so it has to
    // describe the picture held at that moment.
    m_shared = shared;
}

QColor KNTilePackageBitmap::maskColour() const
{
    return m_maskColour;
}

void KNTilePackageBitmap::setMaskColour(const QColor& colour)
{
    m_maskColour = colour;
}

QString KNTilePackageBitmap::guid() const
{
    return m_guid;
}

void KNTilePackageBitmap::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTilePackageBitmap::fileName() const
{
    return m_fileName;
}

void KNTilePackageBitmap::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}

QString KNTilePackageBitmap::maskFileName() const
{
    return m_maskFileName;
}

void KNTilePackageBitmap::setMaskFileName(const QString& fileName)
{
    m_maskFileName = fileName;
}

QPixmap* KNTilePackageBitmap::pixmap() const
{
    return m_picture;
}

QPixmap* KNTilePackageBitmap::maskPixmap() const
{
    return m_maskPicture;
}
