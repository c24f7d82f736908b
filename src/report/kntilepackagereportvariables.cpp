// The report's part of the value language: "%" names the package variables do not know are
// asked here (blocs, the item list cell being drawn, the page size, content editors).

#include "kntilepackagereporteditor.h"

#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagetile.h"
#include "knvalueresolver.h"

namespace {

QString withoutPercent(const QString& token)
{
    return token.startsWith(QLatin1Char('%')) ? token.mid(1) : token;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// digit[0] is the last character of the value (the units of a number), digit[1] the one before.
QString digitOf(const QString& value, int index)
{
    // For "1234", index 0 gives position 3 and so "4", while index 4 gives -1 and a null text. A
    // negative index lands past the end and is refused too.
    const int position = value.size() - index - 1;
    return position >= 0 && position < value.size() ? QString(value.at(position)) : QString();
}

// The fields both forms of editor variables share; a null answer means the field is not one of them.
QString editorField(const KNTilePackageEditorContentEditor* editor, const QString& field)
{
    if (field == QLatin1String("suggested_width"))
        return QString::number(editor->suggestedWidth());
    if (field == QLatin1String("visibility"))
        return flag(editor->isVisible());
    if (field == QLatin1String("!visibility"))
        return flag(!editor->isVisible());
    if (field == QLatin1String("font"))
        return editor->fontText();
    return QString();
}

QString itemListField(const KNItemListLayoutState* state, const QString& field)
{
    if (field == QLatin1String("item.guid"))
        return state->tile()->guid();
    // The answer is a text, so the picture is given as a fixed marker rather than as pixels.
    if (field == QLatin1String("item.pixmap"))
        return QStringLiteral("{VLM}current_tile_in_list");
    if (field == QLatin1String("item.count"))
        return QString::number(state->count());
    if (field == QLatin1String("item.position"))
        return QString::number(state->position());
    if (field == QLatin1String("rendering.pass"))
        return QString::number(state->pass());
    if (field == QLatin1String("rendering.width"))
        return QString::number(state->cellSize().width());
    if (field == QLatin1String("rendering.height"))
        return QString::number(state->cellSize().height());
    return QString();
}

} // namespace

// The two look-ups read a token in opposite orders: the first takes name:field, such as
// report:width, the second field:name, such as value:title. The second is asked when the first
// finds nothing or finds an empty text, so an empty result does not end the search.
QVariant KNTilePackageReportEditor::reportVariable(const QString& token) const
{
    const QString answer = reportObjectVariable(token).toString();
    return answer.isEmpty() ? blocVariable(token) : QVariant(answer);
}

QVariant KNTilePackageReportEditor::reportObjectVariable(const QString& token) const
{
    const QStringList parts = splitCommand(withoutPercent(token), QStringLiteral(":"));
    if (parts.isEmpty() || parts.size() > 2)
        return QString();
    const QString written = parts.first();
    // Lower case serves to recognise the keyword; names are cut from the text as written, because
    // their case may matter to the look-up.
    const QString head = written.toLower();
    const bool hasField = parts.size() > 1;
    const QString field = hasField ? parts.at(1) : QString();
    const KNValueResolver resolver(owner);

    if (head.startsWith(QLatin1String("report_bloc["))) {
        KNReportSectionBloc* found = hasField ? bloc(resolver.resolveString(bracketArgument(written), QVariant())) : nullptr;
        if (!found || field != QLatin1String("suggested_width"))
            return QString();
        return QString::number(suggestedBlocWidth(found));
    }

    if (head.startsWith(QLatin1String("item_list["))) {
        QString which = bracketArgument(written);
        // %current marks the cell being drawn and is no variable, so it is kept from the resolver.
        // Another argument is resolved first and has to come out as that same text.
        if (which.compare(QLatin1String("%current"), Qt::CaseInsensitive) != 0)
            which = resolver.resolveString(which, QVariant());
        if (!hasField || which != QLatin1String("%current"))
            return QString();
        const KNItemListLayoutState* state = m_renderedBoard->itemList()->layoutState();
        // Without a state and its tile there is no cell to describe, and itemListField uses both
        // unchecked.
        if (!state || !state->tile())
            return QString();
        return itemListField(state, field.toLower());
    }

    // This prefix also matches report_bloc[, which is why that test has to stand above it.
    if (head.startsWith(QLatin1String("report"))) {
        if (field == QLatin1String("width"))
            return QString::number(pagePixelSize().width());
        if (field == QLatin1String("height"))
            return QString::number(pagePixelSize().height());
        return QString();
    }

    // editor[...] lets the name itself be worked out from a variable; a bare name is taken as
    // written.
    const QString name =
        head.startsWith(QLatin1String("editor[")) ? resolver.resolveString(bracketArgument(written), QVariant()) : written;
    const KNTilePackageEditorContentEditor* editor = contentEditor(name);
    if (!editor)
        return QString();
    const QString value = editor->valueText(QString());
    const QString lowerField = field.toLower();
    if (!hasField || lowerField == QLatin1String("value"))
        return value;
    if (lowerField == QLatin1String("index"))
        return editor->type() == 2 ? QString::number(editor->currentIndex()) : QString();
    if (lowerField == QLatin1String("selection.label"))
        return editor->currentLabel();
    // Text other than white space counts as true, so "0" gives 1 and a lone blank gives 0.
    if (lowerField == QLatin1String("bool"))
        return flag(!value.simplified().isEmpty());
    if (lowerField == QLatin1String("!bool"))
        return flag(value.simplified().isEmpty());
    if (lowerField.startsWith(QLatin1String("digit["))) {
        // The index may be a variable too, hence the resolver, and it is cut from the field as
        // written. With the value "407", digit[2] gives "4"; a resolved index that is not a number
        // is read as 0 and gives "7".
        const QString index = resolver.resolveString(bracketArgument(field), QVariant());
        return index.isEmpty() ? QString() : digitOf(value, index.toInt());
    }
    return editorField(editor, lowerField);
}

// Answers the field:name form. A token without a colon is both first and last part, so a bare
// editor name gives that editor's value.
QVariant KNTilePackageReportEditor::blocVariable(const QString& token) const
{
    const QStringList parts = withoutPercent(token).split(QLatin1Char(':'));
    if (parts.size() > 2)
        return QString();
    const QString name = parts.last();
    const QString first = parts.first().toLower();
    if (first == QLatin1String("suggested_bloc_width")) {
        KNReportSectionBloc* found = bloc(name);
        // A missing bloc gives 0 here, where report_bloc[ gives an empty text.
        return found ? QString::number(suggestedBlocWidth(found)) : QStringLiteral("0");
    }
    const KNTilePackageEditorContentEditor* editor = contentEditor(name);
    if (!editor)
        return QString();
    const QString value = editor->valueText(QString());
    if (first.startsWith(QLatin1String("digit["))) {
        // digit[2] splits into "digit" and "2]", and chopping the bracket leaves 2. The index is a
        // plain number here, not a variable.
        const QStringList halves = parts.first().simplified().split(QLatin1Char('['));
        if (halves.size() != 2 || !halves.at(1).endsWith(QLatin1Char(']')))
            return QString();
        return digitOf(value, halves.at(1).chopped(1).toInt());
    }
    if (parts.size() == 1 || first == QLatin1String("value"))
        return value;
    if (first == QLatin1String("bool_content"))
        return flag(!value.simplified().isEmpty());
    return editorField(editor, first);
}
