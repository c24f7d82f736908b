#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class KNTileUsage;
class QPainter;
class QPixmap;

// How the board miniature draws its silhouettes.
class KNBoardMiniatureSettings
{
public:
    // Pixels per board cell.
    int scale() const { return m_scale; }
    void setScale(int scale) { m_scale = scale; }
    // Pixels by which each silhouette moves right and down.
    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }
    QString labelPrefix() const { return m_labelPrefix; }
    void setLabelPrefix(const QString& html) { m_labelPrefix = html; }
    // Of tiles without a miniature colour of their own.
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour) { m_colour = colour; }

private:
    int m_scale = 5;
    int m_offset = 1;
    QString m_labelPrefix = QStringLiteral("<p style = 'font-family:DwarvenAxeBBW00-Regular;font-size:64px;"
                                           "color:#FFFFFF;text-align:center;'>");
    QColor m_colour = QColor(130, 154, 165);
};

// A small overview of the board: the tiles marked for it as flat silhouettes of their
// cells, with a label each. The picture is kept until invalidated.
class KNBoardMiniature
{
public:
    KNBoardMiniature();
    ~KNBoardMiniature();
    KNBoardMiniature(const KNBoardMiniature&) = delete;
    KNBoardMiniature& operator=(const KNBoardMiniature&) = delete;

    void clear();
    void invalidate();
    // Takes the records over.
    void setItems(const QList<KNTileUsage*>& items);
    QSize size() const;
    // The board's top-left corner at the painter's origin; the painter's state is kept.
    void paint(QPainter* painter);
    // Rendered from the current board when there is none; the miniature keeps it.
    QPixmap* picture();
    void update();

    KNBoardMiniatureSettings* settings() const { return m_settings; }

private:
    QPixmap* m_picture = nullptr;
    KNBoardMiniatureSettings* m_settings;
    QList<KNTileUsage*> records;
};
