/*
 * Holds the report-wide options as plain values with defaults that apply until a setter is called.
 * The column width is the one value checked when it is set; the others are stored as given.
 */
#pragma once

class QPixmap;

// Report-wide options of a report package.
class KNReportGlobalSettings
{
public:
    enum InstantiationType { INSTANTIATION_NONE = 0, INSTANTIATION_COPY_ORIGINAL = 1, INSTANTIATION_STICK_TO_PAGES = 2 };

    int defaultBlocLevel() const { return m_defaultBlocLevel; }
    void setDefaultBlocLevel(int level) { m_defaultBlocLevel = level; }
    int itemListSecondColumnWidth() const { return m_itemListSecondColumnWidth; }
    // Kept within 50..500 so the option trees stay usable.
    void setItemListSecondColumnWidth(int width);
    int itemListCountPerLine() const { return m_itemListCountPerLine; }
    void setItemListCountPerLine(int count) { m_itemListCountPerLine = count; }
    // An int rather than the enum, so a caller has to keep to the InstantiationType values.
    int instantiationType() const { return m_instantiationType; }
    void setInstantiationType(int type) { m_instantiationType = type; }
    // A package bitmap's picture; not owned.
    QPixmap* defaultBackground() const { return m_defaultBackground; }
    // The picture has to outlive these settings or be replaced here before it goes.
    void setDefaultBackground(QPixmap* picture) { m_defaultBackground = picture; }

private:
    int m_defaultBlocLevel = 1;
    int m_itemListSecondColumnWidth = 150;
    int m_itemListCountPerLine = 2;
    int m_instantiationType = INSTANTIATION_STICK_TO_PAGES;
    QPixmap* m_defaultBackground = nullptr;
};
