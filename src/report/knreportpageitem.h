#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class KNReportInstance;
class KNReportSectionBloc;
class KNTilePackageEditorContentEditor;

// A picture the user places on report pages through a bloc-generator editor. It drives one
// bloc copied from a template bloc: position, scale, rotation, mirrors and shadow.
class KNReportPageItem
{
public:
    KNReportPageItem() = default;
    ~KNReportPageItem();
    KNReportPageItem(const KNReportPageItem&) = delete;
    KNReportPageItem& operator=(const KNReportPageItem&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Not owned: the report holds it once the item is registered.
    KNReportSectionBloc* bloc() const { return m_bloc; }
    void setBloc(KNReportSectionBloc* bloc) { m_bloc = bloc; }
    KNReportSectionBloc* templateBloc() const { return m_templateBloc; }
    void setTemplateBloc(KNReportSectionBloc* bloc) { m_templateBloc = bloc; }
    KNTilePackageEditorContentEditor* contentEditor() const { return m_contentEditor; }
    void setContentEditor(KNTilePackageEditorContentEditor* editor) { m_contentEditor = editor; }
    // Not owned; null for an item shown on every instance.
    KNReportInstance* parentInstance() const { return m_parentInstance; }
    void setParentInstance(KNReportInstance* instance) { m_parentInstance = instance; }
    QPoint position() const { return m_position; }
    void setPosition(const QPoint& position) { m_position = position; }
    int scale() const { return m_scale; }
    void setScale(int percent) { m_scale = percent; }
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    bool horizontalMirror() const { return m_horizontalMirror; }
    void setHorizontalMirror(bool on) { m_horizontalMirror = on; }
    bool verticalMirror() const { return m_verticalMirror; }
    void setVerticalMirror(bool on) { m_verticalMirror = on; }
    QString content() const { return m_content; }
    void setContent(const QString& content) { m_content = content; }
    // Takes the picture over, then updates the bloc.
    void setPixmap(QPixmap* picture);
    QPixmap* pixmap() const { return m_pixmap; }

    // The page rectangle the picture covers; empty for a text bloc or without picture.
    QRect bounds() const;
    // Writes position, rotation, scale, picture, mirrors and shadow into the bloc.
    void updateBloc();
    // Content, template bloc guid, editor guid, scale, x, y.
    QStringList description() const;
    // Rebuilds the item from a description and registers it with the current package's
    // report; false when its name is taken (the caller deletes it then).
    bool load(const QStringList& description);
    // Changes whenever the scale, position, rotation or content does.
    QString signature() const;

private:
    int m_scale = 100;
    int m_rotation = 0;
    bool m_verticalMirror = false;
    bool m_horizontalMirror = false;
    QPoint m_position;
    QString m_name;
    QString m_content;
    QString m_mirrorKey;
    QPixmap* m_shadow = nullptr;
    QPixmap* m_pixmap = nullptr;
    QPixmap m_mirrored;
    // The picture the mirrored one was made from: a new picture is mirrored again.
    qint64 m_mirroredSource = 0;
    KNReportInstance* m_parentInstance = nullptr;
    KNReportSectionBloc* m_bloc = nullptr;
    KNReportSectionBloc* m_templateBloc = nullptr;
    KNTilePackageEditorContentEditor* m_contentEditor = nullptr;
};
