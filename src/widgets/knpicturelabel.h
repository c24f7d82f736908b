#pragma once

#include <QColor>
#include <QWidget>

class QPixmap;

// Paints a picture it does not own, fitted to its size.
class KNPictureLabel : public QWidget
{
    Q_OBJECT

public:
    explicit KNPictureLabel(QWidget* parent = nullptr);

    // The caller keeps the picture alive while the label shows it; null shows nothing.
    void setPixmap(QPixmap* pixmap);
    QPixmap* pixmap() const;
    void setBackgroundColor(const QColor& color);
    // Bit 1: a picture smaller than the widget in both directions keeps its own size, centred.
    void setFlags(int flags);
    // Designer forms give every label a text; a picture label has none to show.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap* picture;
    QColor background;
    int flags;
};
