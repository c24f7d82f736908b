#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class QTime;

// Static picture and name helpers shared by every subsystem; never instantiated.
class KNUtils : public QObject
{
    Q_OBJECT

public:
    // Exponential blur of the rectangle of a premultiplied copy; a larger radius blurs more.
    static QImage blurImage(const QImage& image, const QRect& rect, int radius, bool alphaOnly);
    // A blurred black shadow of the source's non-transparent pixels, 4 x radius larger in
    // each direction. Owned by the caller.
    static QPixmap* shadowPixmap(const QPixmap& source, int radius);
    // Black wherever the source is not fully transparent black, transparent elsewhere.
    // Owned by the caller.
    static QPixmap* silhouette(const QPixmap& source);
    // The source size scaled to fit the target size with its aspect kept, centred in a
    // rectangle of the target's size at the origin. Empty source or target: empty rectangle.
    static QRect fitRect(const QRect& source, const QRect& target);

    // Pictures that packages name are tiles and maps; past these sizes a picture is broken
    // or hostile and would take the memory of the whole program.
    static const int maximumPictureSide = 16384;
    static const qint64 maximumPicturePixels = qint64(64) * 1024 * 1024;
    // False, with a logged error naming what, when a picture of that size is past the caps.
    static bool checkPictureSize(const QSize& size, const QString& what);
    // checkPictureSize without the error.
    static bool fitsPictureCaps(const QSize& size);

    // Inflates qCompress data whose announced size is at most maximum into exactly that
    // size. Unlike qUncompress it never trusts the header to grow a buffer: a stream that
    // announces more, or wants more room than announced, fails.
    static bool uncompress(const QByteArray& packed, qint64 maximum, QByteArray* content);
    // The same with the size already read from the header (the data keeps its 4 header bytes).
    static bool inflateExactly(const QByteArray& packed, qint64 expected, QByteArray* content);

    // A font family as the value of a CSS font-family inside an html attribute delimited by the
    // quote: as it stands when it holds nothing the parsers would read as markup, else as a CSS
    // string with those characters escaped.
    static QString cssFontFamily(const QString& family, QChar attributeQuote);

    // True when every character is "_", "-", "." or a letter or digit; "" is valid.
    static bool isValidName(const QString& name);
    // Four random digits followed by the current hour, minute and second, unpadded.
    static QString uniqueId();
    // The same id from a given number (0 to 9998) and time.
    static QString uniqueId(int number, const QTime& time);
};

// Absolute paths of the entries of a folder sorted by name, folders (with a trailing "/")
// when foldersOnly, files otherwise; recursive lists each folder before its contents.
QStringList listFiles(const QString& folder, bool recursive, bool foldersOnly);
