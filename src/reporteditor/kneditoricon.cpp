#include "kneditoricon.h"

#include "knhtmltagreader.h"
#include "knimagefragment.h"

QSize KNEditorIcon::pictureSize() const
{
    return m_fragment ? m_fragment->size() : QSize(-1, -1);
}

QString KNEditorIcon::sizeAttributes(const QSize& size) const
{
    QSize shown = size;
    if (shown == QSize(-1, -1)) {
        const QSize own = pictureSize();
        // Single precision, cut toward zero, as stored texts have always been sized.
        const float factor = float(m_scale) / 100.0f;
        shown.setWidth(own.width() == -1 ? -1 : int(float(own.width()) * factor));
        shown.setHeight(own.height() == -1 ? -1 : int(float(own.height()) * factor));
    }
    QString attributes;
    if (shown.width() != -1)
        attributes += QStringLiteral(" width=%1").arg(shown.width());
    if (shown.height() != -1)
        attributes += QStringLiteral(" height=%1").arg(shown.height());
    return attributes;
}

QString KNEditorIcon::imgTag(const QSize& size) const
{
    // Names come from project files: a quote in one must not end the attribute.
    return QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(QStringLiteral("ed_icon:") + m_name)
        + sizeAttributes(size) + QLatin1Char('>');
}
