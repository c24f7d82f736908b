/*
 * Clamps the column width, so that 20 becomes 50 and 900 becomes 500.
 */
#include "knreportglobalsettings.h"

#include <QtGlobal>

void KNReportGlobalSettings::setItemListSecondColumnWidth(int width)
{
    m_itemListSecondColumnWidth = qBound(50, width, 500);
}
