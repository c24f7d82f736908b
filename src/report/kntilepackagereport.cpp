/*
 * Both classes pass their painting on to the report editor they were built with and return its
 * answer. They do not own the editor and call it unchecked, so it must not be null and must
 * outlive their use.
 */
#include "kntilepackagereport.h"

#include "kntilepackagereporteditor.h"

KNTilePackageReport::KNTilePackageReport(KNTilePackageReportEditor* controller)
    : m_controller(controller)
{
}

KNTilePackageReportEditor* KNTilePackageReport::controller() const
{
    return m_controller;
}

bool KNTilePackageReport::customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect)
{
    return m_controller->customPaintBloc(painter, bloc, blocRect);
}

KNTilePackageReportRenderDelegate::KNTilePackageReportRenderDelegate(KNTilePackageReportEditor* controller)
    : m_controller(controller)
{
}

bool KNTilePackageReportRenderDelegate::renderBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc)
{
    return m_controller->renderTileListBloc(painter, offset, bloc);
}
