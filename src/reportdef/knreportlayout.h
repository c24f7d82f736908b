#pragma once

#include <QSize>
#include <QString>

// A page format of a report: a page size in millimetres and a resolution.
class KNReportLayout
{
public:
    int pageDpi() const { return m_pageDpi; }
    void setPageDpi(int dpi) { m_pageDpi = dpi; }
    // In millimetres.
    QSize pageSize() const { return m_pageSize; }
    void setPageSize(const QSize& size) { m_pageSize = size; }
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The page size at the layout's resolution.
    QSize pixelSize() const;

private:
    int m_pageDpi = 200;
    QSize m_pageSize = QSize(210, 297);
    QString m_guid;
    QString m_name;
};
