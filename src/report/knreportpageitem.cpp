#include "knreportpageitem.h"

#include "knreportsectionbloc.h"

QRect KNReportPageItem::rect() const
{
    if (!m_bloc)
        return QRect(m_position, QSize());
    return QRect(m_position, m_bloc->size());
}

void KNReportPageItem::updateBloc()
{
    if (!m_bloc)
        return;
    m_bloc->setProperty(QStringLiteral("position_x"), QString::number(m_position.x()));
    m_bloc->setProperty(QStringLiteral("position_y"), QString::number(m_position.y()));
    m_bloc->setProperty(QStringLiteral("rotation"), QString::number(m_rotation));
    m_bloc->setPosition(m_position);
    m_bloc->setScale(m_scale);
    m_bloc->setPage(-1);
}

QString KNReportPageItem::signature() const
{
    return QString::number(m_scale)
        + QStringLiteral("%1.%2.%3").arg(m_position.x()).arg(m_position.y()).arg(m_rotation) + m_content;
}
