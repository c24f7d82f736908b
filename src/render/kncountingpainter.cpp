/*
 * Tracks how many saved states are still open; QPainter's save and restore are not virtual, so
 * calls made through a QPainter pointer bypass the count.
 */
#include "kncountingpainter.h"

KNCountingPainter::KNCountingPainter(QPaintDevice* device)
    : QPainter(device)
{
}

KNCountingPainter::~KNCountingPainter()
{
    restoreAll();
}

void KNCountingPainter::save()
{
    ++depth;
    QPainter::save();
}

void KNCountingPainter::restore()
{
    if (depth <= 0)
        return;
    --depth;
    QPainter::restore();
}

void KNCountingPainter::restoreAll()
{
    // States of an ended painter are gone already.
    while (depth > 0) {
        --depth;
        if (isActive())
            QPainter::restore();
    }
}

bool KNCountingPainter::end()
{
    // Must come first, while the painter is still active.
    restoreAll();
    return QPainter::end();
}
