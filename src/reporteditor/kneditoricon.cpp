#include "kneditoricon.h"

#include "knimagefragment.h"

QString KNEditorIcon::sizeAttributes(const QSize& size) const
{
    QSize shown = size;
    if (shown == QSize(-1, -1)) {
        const QSize own = m_fragment ? m_fragment->displayedSize() : QSize(0, 0);
        shown = QSize(own.width() * m_scale / 100, own.height() * m_scale / 100);
    }
    return QStringLiteral(" width=%1 height=%2").arg(shown.width()).arg(shown.height());
}
