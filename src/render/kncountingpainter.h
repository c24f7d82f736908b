#pragma once

#include <QPainter>

// A painter that counts the states it saved, so that a layer which ends and begins the
// painter again between its composition's save and restore never unbalances them.
class KNCountingPainter : public QPainter
{
public:
    explicit KNCountingPainter(QPaintDevice* device);
    ~KNCountingPainter();

    void save();
    // Does nothing when no state saved through this class is left.
    void restore();
    void restoreAll();
    bool end();

private:
    int depth = 0;
};
