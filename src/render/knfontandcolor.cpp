#include "knfontandcolor.h"

#include "knqtextdocument.h"

#include <QTextBlock>
#include <QTextFragment>

KNFontAndColor::KNFontAndColor(const QFont& font, const QColor& color)
    : font(font)
    , color(color)
{
}

QTextCharFormat openingCharFormat(const QString& fontSpec)
{
    const QString marker = QStringLiteral("VELMORATHEFAMOUSEDITOR");
    KNQTextDocument document;
    document.setHtml(fontSpec + marker);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(marker))
                return fragment.charFormat();
        }
    }
    return QTextFormat().toCharFormat();
}

KNFontAndColor fontAndColorFromHtml(const QString& fontSpec)
{
    const QTextCharFormat format = openingCharFormat(fontSpec);
    if (!format.isValid())
        return KNFontAndColor();
    const QColor color =
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
    return KNFontAndColor(format.font(), color);
}

QString htmlToPlainText(const QString& html)
{
    KNQTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}
