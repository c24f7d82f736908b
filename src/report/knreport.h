#pragma once

#include <QList>
#include <QMap>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class KNQRessourceProvider;
class KNReportPage;
class KNReportSection;
class KNReportSectionBloc;
class KNTextSectionBlocRenderDelegate;
class QPainter;
class QPixmap;

// A paged document of fixed page size: sections laid out down each page, page breaks
// between pages, and blocs of its own placed freely under or over the sections.
class KNReport : public QObject
{
    Q_OBJECT

public:
    KNReport();
    ~KNReport() override;

    void setPageSize(const QSize& size);
    QSize pageSize() const;
    // Drawn under every page; not owned.
    void setBackground(QPixmap* background);
    // Not owned.
    void setRessourceProvider(KNQRessourceProvider* provider);
    KNQRessourceProvider* ressourceProvider() const;
    // Not owned.
    void setRenderDelegate(KNTextSectionBlocRenderDelegate* delegate);
    KNTextSectionBlocRenderDelegate* renderDelegate() const;

    // The page record's margins, or the default ones.
    QMargins pageMargins(int page) const;
    // Takes the record, replacing any record of the same page number.
    void setPageRecord(KNReportPage* record);
    QList<KNReportPage*> pageRecords() const;
    // 0 when no record has the guid.
    int pageNumberOfGuid(const QString& guid) const;
    QString pageGuid(int number) const;

    // Takes the section.
    void addSection(KNReportSection* section);
    QList<KNReportSection*> sections() const;
    void clearSections();
    KNReportSection* section(const QString& guid) const;
    QList<KNReportSectionBloc*> sectionBlocs() const;

    // Takes the bloc.
    void addBloc(KNReportSectionBloc* bloc);
    // Gives the bloc back to the caller.
    void removeBloc(KNReportSectionBloc* bloc);
    QList<KNReportSectionBloc*> blocs() const;

    int pageCount() const;
    // For pages numbered by someone else (a template's entries laid out page by page).
    void setPageCount(int count);
    // Numbers the pages from the page breaks.
    void paginate();
    // The displayed, non-empty sections of the page; -1 gives those of every page.
    QList<KNReportSection*> pageSections(int page) const;
    // Shares the page height among the sections of the page.
    void layoutPageSections(int page);
    void computeBlocSizes();
    // Report blocs by level then list order: up to level 100 under the sections, above it over them.
    void splitBlocsByLevel(QList<KNReportSectionBloc*>& background, QList<KNReportSectionBloc*>& foreground) const;
    void paintPage(QPainter* painter, int page, const QRect& pageRect);
    void renderPages(bool paginateFirst);
    void clearPagePixmaps();
    // Null when there is no such page picture.
    QPixmap* pagePixmap(int page) const;

    // Paints one bloc alone at the painter's origin.
    void paintBloc(QPainter* painter, KNReportSectionBloc* bloc);
    // True when the report has painted the bloc itself.
    virtual bool customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect);

private:
    void paintReportBlocs(QPainter* painter, const QList<KNReportSectionBloc*>& blocs, int page);

    int m_pageCount;
    QMargins m_defaultMargins;
    QSize m_pageSize;
    QPixmap* m_background;
    KNQRessourceProvider* m_provider;
    KNTextSectionBlocRenderDelegate* m_renderDelegate;
    KNReportSection* m_defaultSection;
    QList<QPixmap*> m_pagePixmaps;
    QList<KNReportSection*> m_sections;
    QList<KNReportSectionBloc*> m_blocs;
    QMap<int, KNReportPage*> m_pageRecords;
};
