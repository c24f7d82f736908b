#pragma once

#include <QList>
#include <QObject>

// Steps the zoom of the current editor (the board's SET_ZOOM or the report's SET_REPORTZOOM,
// by SET_CURRENTEDITOR) through a fixed list of factors, and tells the editor by message.
// Made on the stack for one use.
class KNZoom : public QObject
{
    Q_OBJECT

public:
    KNZoom();
    ~KNZoom() override;

    QList<float> steps() const;
    // Back to 1.0.
    float reset();
    // The smallest step above the current factor; at the largest step nothing changes.
    float zoomIn();
    // The largest step below the current factor; at the smallest step nothing changes.
    float zoomOut();
    bool isOriginal() const;
    bool isMaximum() const;
    bool isMinimum() const;

private:
    float current() const;
    float apply(float factor);

    QList<float> zoomSteps;
};
