/*
 * Helpers for pictures, names, folder listings and compressed data that keep no state between
 * calls. shadowPixmap pads a black shape and passes it to blurImage, which runs blurLine over the
 * columns and rows with a strength taken from blurFactor. uncompress reads the announced size,
 * checks it against the caller's limit and leaves the work to inflateExactly. checkPictureSize
 * adds a logged error to the test in fitsPictureCaps.
 */
#include "knutils.h"

#include "knlogger.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTime>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

// Gives the weight, in sixteenths, of each new pixel in the filter, so a smaller result means more
// blur. Radius 0 gives 16, which leaves pixels unchanged; radius 3 gives 8, radius 17 still reads
// the table's last entry, and 18 or more gives 1.
int blurFactor(int radius)
{
    static const int factors[17] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    if (radius < 1)
        return 16;
    if (radius > 17)
        return 1;
    return factors[radius - 1];
}

// Runs the exponential filter along one line of pixels: count pixels from first, step
// bytes apart. Running values carry four bits of fraction.
void blurLine(uchar* first, int count, qptrdiff step, int alpha, int firstChannel)
{
    // Channels below firstChannel are neither read nor written. The first pixel seeds the running
    // values and keeps its own value, so a line of one pixel does not change.
    int running[4] = {0, 0, 0, 0};
    for (int c = firstChannel; c < 4; ++c)
        running[c] = first[c] << 4;
    uchar* pixel = first;
    for (int i = 1; i < count; ++i) {
        pixel += step;
        for (int c = firstChannel; c < 4; ++c) {
            // With alpha 8, a running value of 0 and a pixel of 255, the running value becomes
            // 4080 * 8 / 16 = 2040 and the pixel 127. A second 255 raises it to 3060, giving 191.
            running[c] += ((pixel[c] << 4) - running[c]) * alpha / 16;
            pixel[c] = uchar(running[c] >> 4);
        }
    }
}

void listInto(const QString& folder, bool recursive, bool foldersOnly, QStringList& result)
{
    // Without NoDotAndDotDot the recursion would climb into the parent folder. Files and folders
    // are sorted together, so a recursive file list has a subfolder's files between its
    // neighbours' names.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                             QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (foldersOnly)
                result << entry.absoluteFilePath() + QLatin1Char('/');
            // A linked folder is listed but not entered: a link to a parent would never end.
            if (recursive && !entry.isSymLink())
                listInto(entry.absoluteFilePath(), recursive, foldersOnly, result);
        } else if (!foldersOnly) {
            result << entry.absoluteFilePath();
        }
    }
}

} // namespace

// The filter smears only in the direction it travels, so the passes run down, right, up and left
// to spread the blur to both sides. Each pass works on the output of the one before. The result is
// premultiplied ARGB even when the rectangle misses the image.
QImage KNUtils::blurImage(const QImage& image, const QRect& rect, int radius, bool alphaOnly)
{
    const int alpha = blurFactor(radius);
    // Premultiplied colours keep the hidden colour of transparent pixels from bleeding into their
    // neighbours.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the image are never touched.
    const QRect area = rect & result.rect();
    if (area.isEmpty())
        return result;

    const int r1 = area.top();
    const int r2 = area.bottom();
    const int c1 = area.left();
    const int c2 = area.right();
    // On a little-endian machine the bytes of a pixel lie as blue, green, red, alpha, so index 3
    // is alpha.
    const int firstChannel = alphaOnly ? 3 : 0;
    const qptrdiff line = result.bytesPerLine();
    // The converted image may still share its data with the argument; the non-const bits()
    // detaches it, so the source stays untouched.
    uchar* bits = result.bits();
    auto at = [&](int row, int column) { return bits + row * line + column * 4; };
    const int height = r2 - r1 + 1;
    const int width = c2 - c1 + 1;

    for (int col = c1; col <= c2; ++col)
        blurLine(at(r1, col), height, line, alpha, firstChannel);
    for (int row = r1; row <= r2; ++row)
        blurLine(at(row, c1), width, 4, alpha, firstChannel);
    for (int col = c1; col <= c2; ++col)
        blurLine(at(r2, col), height, -line, alpha, firstChannel);
    for (int row = r1; row <= r2; ++row)
        blurLine(at(row, c2), width, -4, alpha, firstChannel);
    return result;
}

QPixmap* KNUtils::shadowPixmap(const QPixmap& source, int radius)
{
    const QImage picture = source.toImage().convertToFormat(QImage::Format_ARGB32);
    // The margin goes on every side: a 10 x 10 source with radius 3 gets a border of 6 and a 22 x
    // 22 shadow.
    const int border = 2 * radius;
    QImage shadow(picture.width() + 2 * border, picture.height() + 2 * border, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and the loop below writes only the opaque ones.
    shadow.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Even a faintly visible pixel casts full black, so the soft edge comes from the blur
            // alone.
            if (qAlpha(line[x]) != 0)
                shadow.setPixel(x + border, y + border, 0xFF000000u);
        }
    }
    return new QPixmap(QPixmap::fromImage(blurImage(shadow, shadow.rect(), radius, false)));
}

QPixmap* KNUtils::silhouette(const QPixmap& source)
{
    auto* result = new QPixmap(source.size());
    result->fill(Qt::black);
    // MaskInColor makes the matching pixels transparent; half-transparent ones do not match and
    // turn solid black.
    result->setMask(source.createMaskFromColor(QColor(0, 0, 0, 0), Qt::MaskInColor));
    return result;
}

QRect KNUtils::fitRect(const QRect& source, const QRect& target)
{
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return QRect();
    const float kx = float(source.width()) / float(target.width());
    const float ky = float(source.height()) / float(target.height());
    // The larger ratio wins so that both sides fit. A 200 x 100 source in a 100 x 100 target has
    // ratios 2 and 1, so d is 2 and the result is 100 x 50 at (0, 25). A smaller source is
    // enlarged.
    const float d = ky > kx ? ky : kx;
    const float w = float(source.width()) / d;
    const float h = float(source.height()) / d;
    return QRect(int((float(target.width()) - w) / 2), int((float(target.height()) - h) / 2), int(w), int(h));
}

bool KNUtils::isValidName(const QString& name)
{
    for (const QChar c : name) {
        // Letters of other scripts pass too. The loop sees UTF-16 units, so a character stored as
        // a surrogate pair fails.
        if (c != QLatin1Char('_') && c != QLatin1Char('-') && c != QLatin1Char('.') && !c.isLetterOrNumber())
            return false;
    }
    return true;
}

QString KNUtils::uniqueId()
{
    // The remainder is taken while the number is still unsigned, so the int is never negative.
    return uniqueId(int(QRandomGenerator::global()->generate() % 9999u), QTime::currentTime());
}

QString KNUtils::uniqueId(int number, const QTime& time)
{
    // Number 42 at 9:05:07 gives "0042957"; the length varies from 7 to 10 characters.
    return QStringLiteral("%1%2%3%4")
        .arg(number, 4, 10, QLatin1Char('0'))
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second());
}

QStringList listFiles(const QString& folder, bool recursive, bool foldersOnly)
{
    QStringList result;
    if (QFileInfo(folder).isDir())
        listInto(folder, recursive, foldersOnly, result);
    return result;
}

bool KNUtils::fitsPictureCaps(const QSize& size)
{
    // Both limits matter: 16384 x 4096 is exactly at the pixel cap, while 16384 x 16384 passes the
    // side test and fails on pixels.
    return size.width() <= maximumPictureSide && size.height() <= maximumPictureSide
        && qint64(size.width()) * size.height() <= maximumPicturePixels;
}

bool KNUtils::checkPictureSize(const QSize& size, const QString& what)
{
    if (fitsPictureCaps(size))
        return true;
    return KNLogger().error(tr("%1 is too large (%2 x %3 pixels, at most %4 per side and %5 in all).")
                                .arg(what)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(maximumPictureSide)
                                .arg(maximumPicturePixels),
                            false);
}

// After a failure content may hold partial output, which uncompress clears for its callers.
bool KNUtils::inflateExactly(const QByteArray& packed, qint64 expected, QByteArray* content)
{
    if (packed.size() < 4 || expected < 0)
        return false;
    // The header is outside data: the buffer grows with what the stream really gives, so a
    // few bytes that announce hundreds of megabytes never get that much memory.
    const qint64 firstRoom = 64 * 1024;
    // A packed size of 1,000 bytes starts with at most 64 KiB, one of 100,000 with at most 400,000
    // bytes.
    qint64 room = qMin(expected, qMax(firstRoom, qint64(packed.size()) * 4));
    content->resize(room);
    // Zeroing the structure leaves the allocator hooks null, which makes zlib use its own.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // The four size bytes come from qCompress and are not part of the zlib stream.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + 4));
    stream.avail_in = uInt(packed.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(content->data());
    stream.avail_out = uInt(room);
    int result = Z_OK;
    for (;;) {
        result = inflate(&stream, Z_FINISH);
        // Z_BUF_ERROR with no room left only asks for more room; with room left the stream stalled.
        if (result != Z_BUF_ERROR || stream.avail_out != 0 || room == expected)
            break;
        room = qMin(expected, room * 2);
        content->resize(room);
        // resize can move the buffer, so the output pointer is rebuilt from the count already
        // written.
        stream.next_out = reinterpret_cast<Bytef*>(content->data() + stream.total_out);
        stream.avail_out = uInt(room - qint64(stream.total_out));
    }
    // Both tests are needed: a short stream ends properly with too few bytes, and a long one fills
    // the room without reaching its end.
    const bool complete = result == Z_STREAM_END && qint64(stream.total_out) == expected;
    inflateEnd(&stream);
    return complete;
}

bool KNUtils::uncompress(const QByteArray& packed, qint64 maximum, QByteArray* content)
{
    content->clear();
    if (packed.size() < 4)
        return false;
    // Widening to qint64 keeps sizes of 2 GiB and more positive for the comparison.
    const qint64 expected = qFromBigEndian<quint32>(packed.constData());
    if (expected > maximum)
        return false;
    if (expected == 0)
        return true;
    if (!inflateExactly(packed, expected, content)) {
        content->clear();
        return false;
    }
    return true;
}

QString KNUtils::cssFontFamily(const QString& family, QChar attributeQuote)
{
    const QString special = QStringLiteral("'\"\\&;");
    if (std::none_of(family.cbegin(), family.cend(), [&](QChar c) { return special.contains(c); }))
        return family;
    QString value;
    // Six hex digits are the longest CSS escape, so a following digit or letter cannot join it.
    // A"B in a double-quoted attribute becomes &quot;A\000022B&quot;.
    for (const QChar c : family)
        value += special.contains(c) ? QStringLiteral("\\%1").arg(c.unicode(), 6, 16, QLatin1Char('0')) : QString(c);
    // The attribute's value is read as html first: its own quote is written as an entity.
    const QString quote = attributeQuote == QLatin1Char('"') ? QStringLiteral("&quot;") : QStringLiteral("\"");
    return quote + value + quote;
}
