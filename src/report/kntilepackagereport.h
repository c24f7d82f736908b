#pragma once

#include "knreport.h"
#include "knreportsectionbloc.h"

class KNTilePackageReportEditor;

// The report of a report controller: a report whose custom bloc painting is the controller's.
class KNTilePackageReport : public KNReport
{
public:
    explicit KNTilePackageReport(KNTilePackageReportEditor* controller);
    KNTilePackageReportEditor* controller() const;
    bool customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect) override;

private:
    KNTilePackageReportEditor* m_controller;
};

// Lets the controller paint the tile-list bloc itself.
class KNTilePackageReportRenderDelegate : public KNTextSectionBlocRenderDelegate
{
public:
    explicit KNTilePackageReportRenderDelegate(KNTilePackageReportEditor* controller);
    ~KNTilePackageReportRenderDelegate() = default;
    bool renderBloc(QPainter* painter, QPoint offset, KNReportSectionBloc* bloc) override;

private:
    KNTilePackageReportEditor* m_controller;
};
