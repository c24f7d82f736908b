// Readers of the report's display settings: the text editor's pictures, the item list and
// the board miniature.

#include "knboardminiature.h"
#include "knimagefragment.h"
#include "knitemlist.h"
#include "knlogger.h"
#include "knreaderblock.h"
#include "knrenderedboardbuilder.h"
#include "knressourcemanager.h"
#include "kntileitemlistsettings.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"

#include <QPixmap>

#include <algorithm>
#include <memory>

namespace {

// The value as the author wrote it, not expanded; a value the reader split at its commas is
// joined again.
QString storedText(KNTilePackageSettings* group, const QString& key)
{
    // A value split into the list a, b, c comes back as "a,b,c". Reading it with toString alone
    // would give an empty string, because QVariant does not turn a list of several strings into
    // one.
    const QVariant value = group->value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// An integer within the bounds, or a logged warning; false when the key is to be skipped.
bool boundedInt(KNTilePackageSettings* group, const QString& key, int low, int high, KNLogger* log, int* value)
{
    // Both bounds are allowed. On false *value is left alone, so callers apply the number after a
    // true result and otherwise keep the former setting.
    const int read = group->intValue(key);
    if (read < low || read > high) {
        log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
        return false;
    }
    *value = read;
    return true;
}

// Red, green, blue and an optional alpha; false (logged) for another count.
bool readColour(KNTilePackageSettings* group, const QString& key, KNLogger* log, QColor* colour)
{
    // "255, 0, 0" gives an opaque red, as a missing alpha counts as 255. *colour is written after
    // the count has passed.
    const QStringList values = group->listValue(key);
    if (values.size() != 3 && values.size() != 4)
        return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
    *colour = QColor(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(),
                     values.size() == 4 ? values.at(3).toInt() : 255);
    return true;
}

// Two sides from 1 to 999; any problem stops the reader.
bool readSize(KNTilePackageSettings* group, const QString& key, KNLogger* log, QSize* size)
{
    // Both sides have to fit: "999, 1" passes and "0, 10" does not. *size stays untouched on
    // failure.
    const QStringList values = group->listValue(key);
    if (values.size() != 2)
        return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
    const QSize read(values.at(0).toInt(), values.at(1).toInt());
    if (read.width() < 1 || read.width() > 999 || read.height() < 1 || read.height() > 999)
        return log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group, false);
    *size = read;
    return true;
}

// Any case is accepted, so "TRUE" is true. Another word, such as "yes", is logged as a warning and
// counts as false; the caller gets no sign of it and reads on.
bool trueOrFalse(const QString& text, KNTilePackageSettings* group, const QString& key, KNLogger* log)
{
    const QString value = text.toLower();
    if (value != QLatin1String("true") && value != QLatin1String("false"))
        log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
    return value == QLatin1String("true");
}

} // namespace

// Turns each picture or bullet key into a fragment of the report and enters it among the text
// editor's fragments. Other keys are passed over. The first faulty entry ends the reading, and the
// fragments added before it stay.
bool KNTilePackage::readTextEditorConfiguration(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Text Editor Configuration]"), group);
    KNTilePackageReportEditor* report = reportEditor();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        const bool picture = name.endsWith(QLatin1String("@image_fragment"));
        if (!picture && !name.endsWith(QLatin1String("@bullet")))
            continue;
        const QStringList values = group->listValue(key);
        // Both forms share guid, name, width and height. A picture adds two true or false words,
        // which makes six items; a bullet adds its indent, which makes five. The fixed positions
        // used below rely on this test.
        if (values.size() != (picture ? 6 : 5))
            return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
        const QSize size(values.at(2).toInt(), values.at(3).toInt());
        // A side may be -1 or lie from 1 to 9999; 0 and the other negative values are refused.
        const auto sideOk = [](int side) { return side == -1 || (side >= 1 && side <= 9999); };
        if (!sideOk(size.width()) || !sideOk(size.height()))
            return log->report(KNLogger::RC_OUT_OF_RANGE, key, group);
        KNTilePackageBitmap* bitmap = resolveBitmap(values.at(0), true, nullptr);
        // The pixmap is dereferenced further down, so a bitmap without one has to stop here as
        // well as a missing bitmap.
        if (!bitmap || !bitmap->pixmap())
            return log->report(KNLogger::RC_RESSOURCE_NULL, key, group);

        auto fragment = std::make_unique<KNImageFragment>();
        fragment->setGuid(values.at(0));
        fragment->setName(values.at(1));
        fragment->setSize(size);
        fragment->setPixmap(*bitmap->pixmap());
        if (picture) {
            fragment->setKind(KNImageFragment::KIND_PICTURE);
            fragment->setEditable(trueOrFalse(values.at(4), group, key, log));
            fragment->setSecondPictureList(trueOrFalse(values.at(5), group, key, log));
        } else {
            fragment->setKind(KNImageFragment::KIND_BULLET);
            fragment->setBulletIndent(values.at(4).toInt());
        }
        // A fragment of a registered guid only passes its picture on to the registered one.
        const QString guid = fragment->guid();
        // The release gives the fragment away, and it may be gone after this call if its guid was
        // registered before. That is why the guid was copied first and the registered fragment is
        // looked up again for the text editor.
        report->addImageFragment(fragment.release());
        report->addTextEditorFragment(report->imageFragment(guid));
    }
    return true;
}

// Settings of the list go to options, those of a cell to caption, each as soon as its key is read.
// An error that ends the reading therefore leaves the earlier keys applied. Numbers out of bounds
// and a wrong count of margins skip their key; an unknown word or a missing resource ends the
// reading.
bool KNTilePackage::readItemListConfiguration(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Item List Configuration]"), group);
    KNItemList* list = reportEditor()->renderedBoardBuilder()->itemList();
    KNItemListOptions* options = list->options();
    KNItemListCaption* caption = list->caption();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        int number = 0;
        if (name == QLatin1String("items_sort_by")) {
            const QStringList modes{QStringLiteral("none"), QStringLiteral("size"), QStringLiteral("predefined_value")};
            // The mode is the position in the list above: "none" is 0, "size" is 1,
            // "predefined_value" is 2. Reordering the list would change the stored modes. The
            // comparison respects case, so "Size" gives -1 and is refused.
            const int mode = int(modes.indexOf(group->stringValue(key)));
            if (mode < 0)
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            options->setSortMode(mode);
        } else if (name == QLatin1String("item_count_per_line")) {
            if (boundedInt(group, key, 0, 999, log, &number))
                options->setPerRow(number);
        } else if (name == QLatin1String("miniature_width")) {
            if (boundedInt(group, key, 0, 999, log, &number))
                caption->setCellWidth(number);
        } else if (name == QLatin1String("text_spacing")) {
            if (boundedInt(group, key, 0, 999, log, &number))
                caption->setTextSpacing(number);
        } else if (name == QLatin1String("item_max_height")) {
            if (boundedInt(group, key, 0, 999, log, &number))
                caption->setItemMaximumHeight(number);
        } else if (name == QLatin1String("items_placement")) {
            // value(0) gives an empty string for an empty list, so a key without a value ends in
            // the refusal below and not in an access out of range.
            const QString placement = group->listValue(key).value(0).toLower();
            if (placement == QLatin1String("automatic"))
                options->setPlacement(KNItemListOptions::PLACEMENT_AUTOMATIC);
            else if (placement == QLatin1String("adjusted_grid"))
                options->setPlacement(KNItemListOptions::PLACEMENT_ADJUSTED_GRID);
            else
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
        } else if (name == QLatin1String("item_rendering")) {
            // The references are resolved when each cell is drawn, so they are kept as written.
            QStringList stored = group->value(key).toStringList();
            for (QString& item : stored)
                item = item.trimmed();
            // The word "composition" needs at least one reference after it. The word is tested on
            // the list form, while the references are taken from the stored text: "composition, a,
            // b" passes on a and b.
            if (stored.size() < 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            if (group->listValue(key).value(0).toLower() != QLatin1String("composition"))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            caption->setCompositions(stored.mid(1));
        } else if (name == QLatin1String("item_display")) {
            const QString display = group->listValue(key).value(0).toLower();
            if (display == QLatin1String("full"))
                caption->setDisplay(KNItemListCaption::DISPLAY_PICTURE | KNItemListCaption::DISPLAY_CAPTION);
            else if (display == QLatin1String("image_only"))
                caption->setDisplay(KNItemListCaption::DISPLAY_PICTURE);
            else
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
        } else if (name == QLatin1String("bitmap_rendering")) {
            const QStringList values = group->listValue(key);
            if (values.size() != 1 && values.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // "false" clears the bitmap, whether or not a second item follows. "true" needs a guid
            // after it, so "true" alone is refused.
            const QString first = values.at(0).toLower();
            if (first == QLatin1String("false")) {
                options->setBitmapGuid(QString());
            } else if (first == QLatin1String("true") && values.size() == 2) {
                if (!checkGuid(values.at(1)))
                    return false;
                options->setBitmapGuid(values.at(1));
            } else {
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            }
        } else if (name == QLatin1String("back_color")) {
            QColor colour;
            if (!readColour(group, key, log, &colour))
                return false;
            options->setBackground(colour);
        } else if (name == QLatin1String("margins")) {
            const QStringList values = group->listValue(key);
            // A wrong count only skips this key, unlike the colour and size keys around it, which
            // end the reading.
            if (values.size() != 4) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            // QMargins takes left, top, right and bottom: "1, 2, 3, 4" gives a left margin of 1
            // and a bottom margin of 4.
            options->setMargins(QMargins(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt()));
        } else if (name == QLatin1String("layout_spacing") || name == QLatin1String("size")) {
            // Both keys share the bounds of readSize, 1 to 999 for each side, so a spacing of 0 is
            // refused as well.
            QSize size;
            if (!readSize(group, key, log, &size))
                return false;
            if (name == QLatin1String("size"))
                options->setSize(size);
            else
                options->setSpacing(size);
        } else if (name == QLatin1String("font")) {
            caption->setPrefix(storedText(group, key));
        } else if (name == QLatin1String("border")) {
            KNComplexBorder* border = KNRessourceManager::instance()->tilePackage()->complexBorder(storedText(group, key));
            // The border must already be known to the resource manager's package when this key is
            // read; an unknown one ends the reading.
            if (!border)
                return log->report(KNLogger::RC_RESSOURCE_NULL, key, group);
            options->setBorder(border);
        } else if (name == QLatin1String("tile_ratio")) {
            const QString ratio = storedText(group, key);
            // "auto" is accepted in any case. Other text goes through toInt, so a word that is not
            // a number sets a ratio of 0.
            if (ratio.compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0) {
                caption->setTileRatio(ratio.toInt());
                continue;
            }
            // The tallest or widest reportable tile fills the cell.
            int largest = 0;
            // The ratio is worked out once, from the tiles the package holds at this moment; tiles
            // added later do not change it. Reportable tiles of 2 x 3 and 5 x 1 give 5, and with
            // no reportable tile it is 0.
            for (KNTilePackageTile* tile : tiles()) {
                if (!tile->itemListSettings()->isReportable())
                    continue;
                const QSize cells = tile->tileSize(1);
                largest = std::max({largest, cells.width(), cells.height()});
            }
            caption->setTileRatio(largest);
        }
    }
    return true;
}

// Applies each key to the miniature's settings as it is read. A number out of bounds is logged and
// leaves the former value in place, while a colour with a wrong count of items ends the reading.
bool KNTilePackage::readMiniBoard(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Mini Board]"), group);
    KNBoardMiniatureSettings* settings = reportEditor()->renderedBoardBuilder()->miniature()->settings();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        int number = 0;
        if (name == QLatin1String("border")) {
            // The pixels by which each silhouette moves.
            if (boundedInt(group, key, 0, 999, log, &number))
                settings->setOffset(number);
        } else if (name == QLatin1String("ratio")) {
            // The upper bound is 99 here, against 999 for the border: a ratio of 100 is logged and
            // skipped.
            if (boundedInt(group, key, 0, 99, log, &number))
                settings->setScale(number);
        } else if (name.endsWith(QLatin1String("@font"))) {
            // Stored as written and not expanded, like the font key of the item list; commas in
            // the value survive because storedText joins them again.
            settings->setLabelPrefix(storedText(group, key));
        } else if (name == QLatin1String("color")) {
            QColor colour;
            if (!readColour(group, key, log, &colour))
                return false;
            settings->setColour(colour);
        }
    }
    return true;
}
