#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class KNEditorIcon;
class KNImageFragment;
class QTextDocument;

// The stored form of report texts: a small HTML subset with bullets, editor icons and
// spacers named as image sources that the package's resource provider answers.

// Flags of documentToHtml.
enum KNDocumentToHtmlFlag {
    // An editor icon gets the icon's own size attributes.
    DTH_ICON_ATTRIBUTES = 1,
    // An editor icon gets a width no larger than the maximum width.
    DTH_ICON_MAX_WIDTH = 2,
    // An editor icon gets the width and height of the document's image.
    DTH_ICON_IMAGE_SIZE = 4,
    // No spacer before editor icons; spacers of the document are dropped.
    DTH_NO_SPACERS = 8,
    // Bold, italic and underline around each text fragment; no font spans.
    DTH_PLAIN_STYLE_TAGS = 0x10,
    // No font-size, font-family or colour spans.
    DTH_NO_FONT_SPANS = 0x20,
    // Under a base font sized by an HTML size step, sizes are written as those their steps
    // give in the report, not as steps: for a document of another default font (the text
    // editor's), where a step would scale that font instead.
    DTH_STEPS_AS_SIZES = 0x40
};

// The image tag of the fragment; (-1, -1) is the fragment's own size. A side the fragment
// leaves to its picture (-1) gets no attribute.
QString imageFragmentTag(const KNImageFragment* fragment, const QSize& size);
// The names of the tiles the board miniature shows, sorted: "Door, Wall & Wall".
QString usedTilesText();
// "[[tag_used_tiles]]" and "[[tag_used_material]]" replaced.
QString expandReportTags(const QString& text);
// The fragment of the current report that a bullet's name (its source after "ed_bullet:")
// names; null when none.
const KNImageFragment* bulletFragment(const QString& name);
// Each bullet line becomes a one-row table: the bullet right-aligned in its indent, the
// line's text beside it. A bullet of an unknown fragment stays as it is.
QString bulletsToTables(const QString& html);
// The editor icons the document shows, in order, repeats included.
QStringList editorIconNames(QTextDocument* document);
// Whether the stored text shows a picture of the icon of that name, read as Qt reads it.
bool showsIcon(const QString& html, const QString& name);
// The stored text with each picture of the icon that Qt shows sized as the icon is now and
// the icon's spacer written again before it; everything else stays exactly as written,
// tables and all, and a second rewrite changes nothing. Reads the text's tags as Qt reads
// them, so it lays nothing out.
QString withIconResized(const QString& html, const KNEditorIcon* icon);
// The stored HTML of an edited document. The base font's size, family and colour are never
// written; text is escaped so that it reads back as the same text. A picture that is neither
// a bullet nor an icon keeps its name and size; spacers come from their icons and drop-cap
// marks from the text's editor, so those found in the document are left out.
QString documentToHtml(QTextDocument* document, int flags, const QSize& maximumSize, const QString& iconAttributes,
                       const QString& baseFont);
