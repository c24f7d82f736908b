/*
 * Holds the look and words of a text tile and turns the look into a flat list of values and back.
 * styleList and readStyle mirror each other position by position, so a change to the order in one
 * needs the same change in the other. The style setters only store: the picture record keeps its
 * old rendering until the database renders the item again.
 */
#include "kntextitem.h"

#include "kntilepackagebitmap.h"

KNTextItem::KNTextItem()
    : m_fontColor(50, 130, 246)
    , m_backgroundColor(255, 255, 255)
{
    m_font.setPixelSize(32);
    m_font.setItalic(true);
}

KNTextItem::~KNTextItem()
{
    // The tile that shows this record has to be gone by now; the database deletes tiles before
    // their items.
    delete m_bitmap;
}

void KNTextItem::copyFrom(const KNTextItem* other)
{
    if (!other || other == this)
        return;
    m_font = other->m_font;
    m_text = other->m_text;
    m_fontColor = other->m_fontColor;
    m_backgroundColor = other->m_backgroundColor;
    m_fill = other->m_fill;
}

void KNTextItem::readStyle(const QVariantList& values, int first)
{
    // Positions count from first: with first = 2, the fill flag at(9) is read from values.at(11).
    auto at = [&](int index) { return values.at(first + index); };
    m_font.setFamily(at(0).toString());
    m_font.setPixelSize(at(1).toInt());
    m_font.setBold(at(2).toBool());
    m_font.setItalic(at(3).toBool());
    m_font.setUnderline(at(4).toBool());
    m_font.setStrikeOut(at(5).toBool());
    // The list carries no alpha, so a translucent colour comes back opaque.
    m_fontColor = QColor(at(6).toInt(), at(7).toInt(), at(8).toInt(), 255);
    m_fill = at(9).toBool();
    m_backgroundColor = QColor(at(10).toInt(), at(11).toInt(), at(12).toInt(), 255);
}

QVariantList KNTextItem::styleList() const
{
    return {m_font.family(),
            m_font.pixelSize(),
            m_font.bold(),
            m_font.italic(),
            m_font.underline(),
            m_font.strikeOut(),
            m_fontColor.red(),
            m_fontColor.green(),
            m_fontColor.blue(),
            m_fill,
            m_backgroundColor.red(),
            m_backgroundColor.green(),
            m_backgroundColor.blue()};
}

QFont KNTextItem::font() const
{
    return m_font;
}

void KNTextItem::setFont(const QFont& font)
{
    m_font = font;
}

QString KNTextItem::text() const
{
    return m_text;
}

void KNTextItem::setText(const QString& text)
{
    m_text = text;
}

QColor KNTextItem::fontColor() const
{
    return m_fontColor;
}

void KNTextItem::setFontColor(const QColor& color)
{
    m_fontColor = color;
}

QColor KNTextItem::backgroundColor() const
{
    return m_backgroundColor;
}

void KNTextItem::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
}

bool KNTextItem::fill() const
{
    return m_fill;
}

void KNTextItem::setFill(bool fill)
{
    m_fill = fill;
}

KNTilePackageBitmap* KNTextItem::bitmap() const
{
    return m_bitmap;
}

void KNTextItem::setBitmap(KNTilePackageBitmap* bitmap)
{
    // Handing in the record already held must not delete it, or m_bitmap would dangle.
    if (bitmap == m_bitmap)
        return;
    delete m_bitmap;
    m_bitmap = bitmap;
}
