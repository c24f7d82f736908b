#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class KNReportInstance;
class KNReportSectionBloc;

// A generated bloc placed on report pages by the user. Its picture, mirrors and shadow
// come with the page items.
class KNReportPageItem
{
public:
    KNReportPageItem() = default;
    KNReportPageItem(const KNReportPageItem&) = delete;
    KNReportPageItem& operator=(const KNReportPageItem&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Not owned: the report holds it once the item is registered.
    KNReportSectionBloc* bloc() const { return m_bloc; }
    void setBloc(KNReportSectionBloc* bloc) { m_bloc = bloc; }
    // Not owned; null for an item shown on every instance.
    KNReportInstance* parentInstance() const { return m_parentInstance; }
    void setParentInstance(KNReportInstance* instance) { m_parentInstance = instance; }
    QPoint position() const { return m_position; }
    void setPosition(const QPoint& position) { m_position = position; }
    int scale() const { return m_scale; }
    void setScale(int percent) { m_scale = percent; }
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    QString content() const { return m_content; }
    void setContent(const QString& content) { m_content = content; }
    // Where the bloc shows the item on the page.
    QRect rect() const;
    // Writes the item's position, rotation and scale into its bloc.
    void updateBloc();
    // Changes whenever the scale, position, rotation or content does.
    QString signature() const;

private:
    QString m_name;
    KNReportSectionBloc* m_bloc = nullptr;
    KNReportInstance* m_parentInstance = nullptr;
    QPoint m_position;
    int m_scale = 100;
    int m_rotation = 0;
    QString m_content;
};
