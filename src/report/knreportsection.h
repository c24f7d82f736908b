#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class KNReport;
class KNReportSectionBloc;
class QPainter;

// A row of blocs across the page width, or a page break.
class KNReportSection
{
public:
    enum SizePolicy { Fixed = 1, AutoAdjust = 2, AdaptToContent = 4 };

    KNReportSection();
    ~KNReportSection();
    KNReportSection(const KNReportSection&) = delete;
    KNReportSection& operator=(const KNReportSection&) = delete;

    // The section owns the bloc.
    void addBloc(KNReportSectionBloc* bloc);
    QList<KNReportSectionBloc*> blocs() const;
    static KNReportSectionBloc* blocByGuid(const QList<KNReportSectionBloc*>& blocs, const QString& guid);

    void setHeight(int height);
    void setIdealHeight(int height);
    int idealHeight() const;
    void setPageIndex(int page);
    int pageIndex() const;
    void setDisplayed(bool displayed);
    bool isVisible() const;
    void setProperty(const QString& key, const QVariant& value);
    QVariant property(const QString& key) const;
    void setGuid(const QString& guid);
    QString guid() const;
    void setReport(KNReport* report);
    KNReport* report() const;
    // Its height, emptiness and painting then stand for this section's; not owned.
    void setSourceSection(KNReportSection* source);
    KNReportSection* sourceSection() const;
    // 1 normal, 2 page break.
    void setSectionType(int type);
    int sectionType() const;
    void setSizePolicy(int policy);
    int sizePolicy() const;
    // "fixed" 1, "auto_adjust" 2, "adapt_to_content" 4, anything else 0, whatever the case.
    static int parseSizePolicy(const QString& text);

    bool isEmpty() const;
    // Shares the page width among the visible blocs and sizes every bloc.
    void layout();
    int height() const;
    // Paints the row at the height y and answers the given height.
    int paint(QPainter* painter, int y);
    // Bit 0 of flags copies the blocs' guids too.
    void copyFrom(KNReportSection* source, int flags);

private:
    void deleteBlocs();

    QList<KNReportSectionBloc*> m_blocs;
    int m_height;
    int m_idealHeight;
    int m_pageIndex;
    bool m_displayed;
    QMap<QString, QVariant> m_properties;
    QString m_guid;
    KNReport* m_report;
    KNReportSection* m_sourceSection;
    int m_sectionType;
    int m_sizePolicy;
};
