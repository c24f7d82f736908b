#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QPixmap;

// Turns a rich text into a background picture: the text (T), a small upright copy of it
// beside it (the strip A) and an enlarged, turned strip (B) are laid out in interleaved
// staircases. The pictures are made once per text; only the pattern is drawn each time.
class KNTextMishmashEffect
{
public:
    KNTextMishmashEffect();
    ~KNTextMishmashEffect();
    KNTextMishmashEffect(const KNTextMishmashEffect&) = delete;
    KNTextMishmashEffect& operator=(const KNTextMishmashEffect&) = delete;

    // A new text makes the pictures anew; the same text keeps them.
    void setText(const QString& html);
    // False, keeping the old offset, when a coordinate is negative.
    bool setOffset(const QPoint& offset);
    void setTopMargin(int margin);
    void setBottomMargin(int margin);
    void setSize(const QSize& size);
    QPoint offset() const;
    QSize size() const;

    // Replaces out with the pattern. Without a text to draw (none, or none left inside the
    // margins), or with a size past the picture caps, out stays as it is.
    void render(QPixmap& out);

    void makeTextPicture();
    void makeThumbnail();
    void makeStrip();
    void makeTurnedStrip();

    // The chain's pictures, null while missing.
    const QPixmap* textPicture() const;
    const QPixmap* strip() const;
    const QPixmap* turnedStrip() const;

private:
    void clearPictures();

    int topMargin;
    int bottomMargin;
    QPoint m_offset;
    QSize m_size;
    QPixmap* m_textPicture;
    QPixmap* thumbnail;
    QPixmap* m_strip;
    QPixmap* m_turnedStrip;
    QString text;
};
