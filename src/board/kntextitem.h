#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantList>

class KNTilePackageBitmap;

// The style and words of one text tile. Its picture record holds the rendered text and is
// also the text tile's bitmap; the item owns it.
class KNTextItem
{
public:
    // Italic text of 32 pixels in (50, 130, 246) on a transparent picture; the fill colour is white.
    KNTextItem();
    ~KNTextItem();
    KNTextItem(const KNTextItem&) = delete;
    KNTextItem& operator=(const KNTextItem&) = delete;

    // Copies style and text; the picture record stays.
    void copyFrom(const KNTextItem* other);
    // The style from the 13 values from first on, in the order of styleList; the text stays.
    // The caller guarantees that the list holds them.
    void readStyle(const QVariantList& values, int first);
    // Family, pixel size, bold, italic, underline, strike out, font red, green, blue, fill,
    // background red, green, blue. Colours are kept without their alpha.
    QVariantList styleList() const;

    QFont font() const;
    void setFont(const QFont& font);
    QString text() const;
    void setText(const QString& text);
    QColor fontColor() const;
    void setFontColor(const QColor& color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    bool fill() const;
    void setFill(bool fill);
    KNTilePackageBitmap* bitmap() const;
    // Takes the record over and deletes the previous one.
    void setBitmap(KNTilePackageBitmap* bitmap);

private:
    QFont m_font;
    QString m_text;
    QColor m_fontColor;
    QColor m_backgroundColor;
    bool m_fill = false;
    KNTilePackageBitmap* m_bitmap = nullptr;
};
