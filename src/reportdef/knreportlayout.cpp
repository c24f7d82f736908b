/*
 * Works out the page's pixel size from its millimetres and resolution.
 */
#include "knreportlayout.h"

#include "knfitrectcentered.h"

QSize KNReportLayout::pixelSize() const
{
    return millimetresToPixels(m_pageSize, m_pageDpi);
}
