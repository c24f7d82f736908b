/*
 * Holds one editable item of a report and turns its stored value into the text the page shows.
 * valueText gives the raw text by type, formattedText adds font, pre-content and post-content to
 * visible items, and displayText applies the display condition on top. Other editors, drop caps
 * and databases are looked up by guid through the owning controller or, without one, the current
 * package's; a text starting with % names another editor. Since editors can refer to each other, a
 * stack shared by them stops cycles and long chains. Bloc generators also place pictures on the
 * page.
 */
#include "kntilepackageeditorcontenteditor.h"

#include "knassetcreator.h"
#include "kndropcapprocessor.h"
#include "knfileopendialog.h"
#include "knhtmltagreader.h"
#include "knreportdatabase.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntextbounds.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagereporteditor.h"
#include "kntranslation.h"
#include "knvalueresolver.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSpinBox>
#include <QTextDocument>

#include <memory>

namespace {

// The editors whose value texts are being worked out now, innermost last. Editors may name
// each other, so a cycle, or a chain past the depth limit, gives an empty text.
QList<const KNTilePackageEditorContentEditor*> referenceStack;

// Puts an editor on the stack for the length of a scope. The cycle test runs in the initialiser,
// before the append, since afterwards the editor would find itself. If A names B and B names A,
// the second visit to A is the cycle and gives an empty text.
struct ReferenceGuard
{
    explicit ReferenceGuard(const KNTilePackageEditorContentEditor* editor)
        : cycle(editor && referenceStack.contains(editor))
    {
        // Appended even on a cycle, so that the destructor's removeLast has its own entry to
        // remove.
        referenceStack.append(editor);
    }
    ~ReferenceGuard() { referenceStack.removeLast(); }
    bool tooDeep() const { return cycle || referenceStack.size() > KNTilePackageEditorContentEditor::MAX_REFERENCE_DEPTH; }

    const bool cycle;
};

// Where the last generated picture came from, so the next choice starts there.
QString& lastPictureFolder()
{
    static QString folder;
    return folder;
}

// A single string becomes a list of one, and an unset variant gives an empty list.
QStringList textsOf(const QVariant& value)
{
    return value.toStringList();
}

// Look-ups by guid go to the editor's own controller, which is the current package's in the
// running program; an editor made outside a controller asks the current package.
KNTilePackageReportEditor* lookupController(KNTilePackageReportEditor* owner)
{
    if (owner)
        return owner;
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

} // namespace

// No Qt parent is given, so the owner is a pointer for look-ups and does not delete the editor
// through Qt's parent rule.
KNTilePackageEditorContentEditor::KNTilePackageEditorContentEditor(KNTilePackageReportEditor* owner)
    : QObject(nullptr)
    , m_owner(owner)
{
}

// Flags are numbered from 1 to 10 and stored from 0. A number outside that range is ignored here
// and reads as false in flag().
void KNTilePackageEditorContentEditor::setFlag(int number, bool on)
{
    if (number >= 1 && number <= 10)
        m_flags[number - 1] = on;
}

bool KNTilePackageEditorContentEditor::flag(int number) const
{
    return number >= 1 && number <= 10 && m_flags[number - 1];
}

void KNTilePackageEditorContentEditor::setRotation(bool enabled, int minimum, int maximum)
{
    setFlag(FLAG_ROTATION, enabled);
    m_rotationMinimum = qBound(0, minimum, 360);
    m_rotationMaximum = qBound(0, maximum, 360);
}

void KNTilePackageEditorContentEditor::setMirroring(bool horizontal, bool vertical)
{
    setFlag(FLAG_MIRROR_HORIZONTAL, horizontal);
    setFlag(FLAG_MIRROR_VERTICAL, vertical);
}

// Board margins override the flags in this and the next two methods: not editable, but hideable
// and with controls, whatever was set.
bool KNTilePackageEditorContentEditor::isEditable() const
{
    return m_internalType != editor_type_board_margins && flag(FLAG_EDITABLE);
}

bool KNTilePackageEditorContentEditor::isHideable() const
{
    return m_internalType == editor_type_board_margins || flag(FLAG_HIDEABLE);
}

bool KNTilePackageEditorContentEditor::hasControls() const
{
    return m_internalType == editor_type_board_margins || flag(FLAG_HAS_CONTROLS);
}

// A combobox keeps a text and its index together, so type and content have to be set before a
// value given as text alone, whose index is searched in the content.
void KNTilePackageEditorContentEditor::setValue(const QVariant& value)
{
    if (m_type != combobox) {
        m_value = value;
        return;
    }
    const QStringList items = textsOf(value);
    // Two items are the content text and its index, the form that fillComboBox attaches to its
    // entries and storedValue returns; the index is taken over without a search.
    if (items.size() == 2) {
        m_value = items.at(0);
        m_selectedIndex = items.at(1).toInt();
        return;
    }
    // A null or empty value chooses nothing rather than reading past the list.
    m_value = items.value(0);
    m_selectedIndex = items.isEmpty() ? -1 : m_content.indexOf(items.at(0));
}

int KNTilePackageEditorContentEditor::currentIndex() const
{
    // Other types answer 0, so a choice that follows such an editor takes its first entry.
    return m_type == combobox ? m_selectedIndex : 0;
}

QString KNTilePackageEditorContentEditor::currentLabel() const
{
    return m_type == combobox ? m_labels.value(m_selectedIndex) : QString();
}

QVariant KNTilePackageEditorContentEditor::storedValue() const
{
    return QStringList{m_value.toString(), QString::number(m_selectedIndex)};
}

QColor KNTilePackageEditorContentEditor::color() const
{
    if (m_type != color_picker)
        return QColor();
    QStringList parts = textsOf(m_value);
    // A value without exactly three parts gives way to the content as the default colour; if that
    // does not have three parts either, the colour is invalid.
    if (parts.size() != 3)
        parts = m_content;
    if (parts.size() != 3)
        return QColor();
    return QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(), parts.at(2).trimmed().toInt(), 255);
}

void KNTilePackageEditorContentEditor::setColor(const QColor& color)
{
    if (m_type == color_picker)
        m_value = QStringList{QString::number(color.red()), QString::number(color.green()), QString::number(color.blue())};
}

void KNTilePackageEditorContentEditor::copyFrom(const KNTilePackageEditorContentEditor* other)
{
    m_rotationMaximum = other->m_rotationMaximum;
    m_rotationMinimum = other->m_rotationMinimum;
    m_maxGeneration = other->m_maxGeneration;
    std::copy(std::begin(other->m_flags), std::end(other->m_flags), std::begin(m_flags));
    m_guid = other->m_guid;
    m_name = other->m_name;
    m_category = other->m_category;
    m_font = other->m_font;
    m_content = other->m_content;
    m_separator = other->m_separator;
    m_postContent = other->m_postContent;
    m_preContent = other->m_preContent;
    m_parentGuid = other->m_parentGuid;
    m_source = other->m_source;
    m_dropCap = other->m_dropCap;
    m_outline = other->m_outline;
    m_displayCondition = other->m_displayCondition;
    m_labels = other->m_labels;
    m_value = other->m_value;
    m_owner = other->m_owner;
    m_model = other->m_model;
    m_nullIf = other->m_nullIf;
    m_autoLoad = other->m_autoLoad;
    m_sort = other->m_sort;
    m_type = other->m_type;
    m_contentFormatting = other->m_contentFormatting;
    m_internalType = other->m_internalType;
}

KNTilePackageEditorContentEditor* KNTilePackageEditorContentEditor::parentEditor() const
{
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    return controller ? controller->contentEditor(m_parentGuid) : nullptr;
}

QList<KNAssetCreator*> KNTilePackageEditorContentEditor::assetCreators() const
{
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    QList<KNAssetCreator*> creators;
    // Without a controller a null entry holds the place of the guid, so positions match
    // m_assetCreators and callers have to test for null.
    for (const QString& guid : m_assetCreators)
        creators.append(controller ? controller->assetCreator(guid) : nullptr);
    return creators;
}

QList<KNReportPageItem*> KNTilePackageEditorContentEditor::generatedItems(KNReportInstance* instance) const
{
    QList<KNReportPageItem*> items;
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    if (!controller)
        return items;
    for (KNReportPageItem* item : controller->pageItems(instance)) {
        if (item->contentEditor() == this)
            items.append(item);
    }
    return items;
}

QStringList KNTilePackageEditorContentEditor::translated(const QString& language, int kind, bool ofOwner) const
{
    // Content texts, asked for with ofOwner, come from the editor's own controller or not at all,
    // while interface texts may fall back on the current package. An empty list tells the caller
    // to use its own text.
    KNTilePackageReportEditor* controller = ofOwner ? m_owner : lookupController(m_owner);
    const KNTranslation* table = controller ? controller->translation(language) : nullptr;
    return table ? table->entries(m_guid, kind) : QStringList();
}

QStringList KNTilePackageEditorContentEditor::labels() const
{
    const QStringList own = translated(KNSettingsManager::instance()->language(false), KNTranslation::UI_LABELS, false);
    return own.isEmpty() ? m_labels : own;
}

QString KNTilePackageEditorContentEditor::displayName() const
{
    const QStringList own = translated(KNSettingsManager::instance()->language(false), KNTranslation::UI_NAME, false);
    return own.isEmpty() ? m_name : own.first();
}

QString KNTilePackageEditorContentEditor::textOwner() const
{
    return tr("Report item \"%1\"").arg(displayName());
}

QString KNTilePackageEditorContentEditor::preContent(const QString& language) const
{
    const QStringList own = translated(language, KNTranslation::PRE_CONTENT, true);
    return own.isEmpty() ? m_preContent : own.first();
}

QString KNTilePackageEditorContentEditor::postContent(const QString& language) const
{
    const QStringList own = translated(language, KNTranslation::POST_CONTENT, true);
    return own.isEmpty() ? m_postContent : own.first();
}

QStringList KNTilePackageEditorContentEditor::shownContent(const QString& language) const
{
    const QStringList own = translated(language, KNTranslation::CONTENT, true);
    return own.isEmpty() ? m_content : own;
}

void KNTilePackageEditorContentEditor::fillComboBox(QComboBox* box) const
{
    const QStringList names = labels();
    int counter = 1;
    for (int index = 0; index < m_content.size(); ++index) {
        // The counter runs over the unlabelled entries alone: four entries with two labels end in
        // Choice 1 and Choice 2.
        const QString text = index < names.size() ? names.at(index) : tr("Choice %1").arg(counter++);
        // The data keeps the index in the content, which stays right when the sort below moves the
        // entries.
        box->addItem(text, QStringList{m_content.at(index), QString::number(index)});
    }
    if (m_sort == 1 || m_sort == 2)
        box->model()->sort(0, m_sort == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void KNTilePackageEditorContentEditor::setupSpinBox(QSpinBox* box) const
{
    // The two defaults make both at() calls valid for a short content. An empty content gives 1
    // and 100; a content of "5" alone gives 5 and 1, which the test below turns into 1 to 100.
    const QStringList bounds = m_content + QStringList{QStringLiteral("1"), QStringLiteral("100")};
    int minimum = qMax(-9999, bounds.at(0).trimmed().toInt());
    int maximum = qMin(9999, bounds.at(1).trimmed().toInt());
    if (minimum >= maximum) {
        minimum = 1;
        maximum = 100;
    }
    box->setMinimum(minimum);
    box->setMaximum(maximum);
    // The range is set first, because QSpinBox clamps a value to the range it has at that moment.
    box->setValue(m_value.toString().trimmed().toInt());
}

// Makes a new page item with its own bloc from the template bloc and a picture. Failing cases
// return null before the bloc and the item are created, so nothing half made reaches the
// controller.
KNReportPageItem* KNTilePackageEditorContentEditor::generateBloc()
{
    if (m_internalType != editor_type_bloc_generator)
        return nullptr;
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    KNReportSectionBloc* templateBloc = controller ? controller->templateBloc(m_source) : nullptr;
    if (!templateBloc)
        return nullptr;

    QString content;
    QPixmap* picture = nullptr;
    std::unique_ptr<QPixmap> ownPicture;
    if (m_type == pixmap_selection) {
        const QString start = lastPictureFolder().isEmpty() ? QDir::homePath() : lastPictureFolder();
        content = KNFileOpenDialog::getOpenFileName(nullptr, tr("Open file"), start, tr("Image files (*.png)"), false);
        if (content.isEmpty())
            return nullptr;
        lastPictureFolder() = QFileInfo(content).absolutePath();
        ownPicture = std::make_unique<QPixmap>(content);
        if (ownPicture->isNull())
            return nullptr;
        picture = ownPicture.get();
    } else {
        // A generator without content has no picture to place.
        if (m_content.isEmpty())
            return nullptr;
        content = m_content.first();
        KNTilePackageBitmap* bitmap = controller->package() ? controller->package()->resolveBitmap(content, true, nullptr)
                                                            : nullptr;
        if (!bitmap || !bitmap->pixmap())
            return nullptr;
        picture = bitmap->pixmap();
    }

    auto* bloc = new KNReportSectionBloc(templateBloc);
    auto* item = new KNReportPageItem;
    // release() hands the loaded picture to the item, while picture keeps pointing at it for the
    // bloc. A package bitmap's picture is not handed over.
    if (ownPicture)
        item->setPixmap(ownPicture.release());
    QString name;
    int counter = 1;
    // Takes the lowest free number: if the guid is pic and pic_gb_00001 is in use, the name
    // becomes pic_gb_00002.
    do
        name = m_guid + QStringLiteral("_gb_%1").arg(counter++, 5, 10, QLatin1Char('0'));
    while (controller->pageItem(name));
    item->setName(name);
    item->setTemplateBloc(templateBloc);
    item->setBloc(bloc);
    item->setPosition(controller->blocPosition(templateBloc));
    item->setContentEditor(this);
    item->setContent(content);
    item->setParentInstance(controller->currentInstance());
    controller->addPageItem(item);
    // The variant holds the pointer and not a copy of the pixels, so the picture has to live as
    // long as the bloc uses it.
    bloc->setImageVariant(QVariant::fromValue(picture));
    return item;
}

QString KNTilePackageEditorContentEditor::databaseText(const QString& language) const
{
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    KNReportDatabase* database = controller ? controller->textDatabase(m_source, false) : nullptr;
    if (!database)
        return QString();
    const QStringList keys = textsOf(m_value);
    if (keys.size() == 1 && keys.first().isEmpty())
        return QString();
    QStringList texts;
    for (const QString& key : keys) {
        // A row of fewer than two texts has nothing to show.
        texts.append(database->value(key, language).toStringList().value(1));
    }
    return texts.join(m_separator);
}

QString KNTilePackageEditorContentEditor::choiceText(const QString& language) const
{
    // The value is searched in the untranslated content and its index picks the translated text:
    // with content a, b and translation x, y, the value b gives y. A translation too short for the
    // index leaves the untranslated text.
    const QStringList shown = shownContent(language);
    const QString text = m_value.toString();
    int index = -1;
    QString fallback = text;
    if (text.startsWith(QLatin1Char('%'))) {
        KNTilePackageReportEditor* controller = lookupController(m_owner);
        const KNTilePackageEditorContentEditor* source = controller ? controller->contentEditor(text.mid(1)) : nullptr;
        if (!source)
            return QString();
        // The other editor lends its selected index, not its text, so both contents have to be in
        // the same order.
        index = source->currentIndex();
        if (index < 0 || index >= m_content.size())
            return QString();
        fallback = m_content.at(index);
    } else {
        index = m_content.indexOf(text);
    }
    return index >= 0 && index < shown.size() ? shown.at(index) : fallback;
}

// The order of the tests matters. A concatenator comes first, since its content may begin with a
// reference that is just one part of it; for the types further down, a reference in the first
// content entry outranks the editor's own value.
QString KNTilePackageEditorContentEditor::valueText(const QString& language) const
{
    ReferenceGuard guard(this);
    if (guard.tooDeep())
        return QString();
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    if (m_type == concatenator) {
        if (!isVisible())
            return QString();
        QString text;
        for (const QString& part : shownContent(language)) {
            if (!part.startsWith(QLatin1Char('%'))) {
                text += part;
                continue;
            }
            // Parts are joined as raw values, without their font and surrounding texts; an unknown
            // name adds nothing.
            if (const KNTilePackageEditorContentEditor* editor = controller ? controller->contentEditor(part.mid(1)) : nullptr)
                text += editor->valueText(language);
        }
        return text;
    }
    if (m_internalType == editor_type_db_text_composer)
        return databaseText(language);
    if (!m_content.isEmpty() && m_content.first().startsWith(QLatin1Char('%')) && controller) {
        if (const KNTilePackageEditorContentEditor* editor = controller->contentEditor(m_content.first().mid(1)))
            return editor->valueText(language);
    }
    if (m_type == color_picker) {
        QStringList parts = textsOf(m_value);
        if (parts.size() != 3)
            parts = m_content;
        if (parts.size() != 3)
            return QStringLiteral("0,0,0");
        return QStringLiteral("%1, %2, %3").arg(parts.at(0), parts.at(1), parts.at(2));
    }
    switch (m_type) {
    case spinbox:
        return m_value.toString();
    case text_editor: {
        QString text = m_value.toString();
        // The first content entry is the default text and gets no drop cap mark.
        if (text.isEmpty())
            return shownContent(language).value(0);
        // The mark goes on the line of the letter it takes: before a paragraph's tag it would
        // stand alone on a line of its own.
        const QString mark = dropCapTag();
        if (!mark.isEmpty()) {
            const qsizetype first = KNHtmlTagReader::firstShownPosition(text);
            text.insert(first < 0 ? 0 : first, mark);
        }
        return text;
    }
    case combobox:
        return choiceText(language);
    default:
        return QString();
    }
}

QString KNTilePackageEditorContentEditor::formattedText(const QString& language) const
{
    if (!isVisible())
        return QString();
    QString text = valueText(language);
    // With this setting an empty value also drops the texts around it, which would otherwise stand
    // alone.
    if (m_nullIf == 1 && text.isEmpty())
        return QString();
    if (m_contentFormatting == 1)
        text = text.toUpper();
    return font() + preContent(language) + text + postContent(language);
}

QString KNTilePackageEditorContentEditor::displayText(const QString& language) const
{
    if (m_displayCondition.isEmpty())
        return formattedText(language);
    KNTilePackage* package = m_owner ? m_owner->package() : KNRessourceManager::instance()->tilePackage();
    // The condition shows the text when it resolves to a number above 0.
    if (KNValueResolver(package).resolveInt(m_displayCondition, QVariant()) > 0)
        return formattedText(language);
    return QString();
}

QString KNTilePackageEditorContentEditor::font() const
{
    if (!m_font.startsWith(QLatin1Char('%')))
        return m_font;
    ReferenceGuard guard(nullptr);
    if (guard.tooDeep())
        return QString();
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    const KNTilePackageEditorContentEditor* editor = controller ? controller->contentEditor(m_font.mid(1)) : nullptr;
    return editor ? editor->valueText(QString()) : m_font;
}

KNDropCap* KNTilePackageEditorContentEditor::dropCap() const
{
    if (m_dropCap.isEmpty())
        return nullptr;
    // No editor is named, because valueText asks for the drop cap while this editor is already on
    // the stack, and naming it would look like a cycle. The entry still counts towards the depth
    // limit.
    ReferenceGuard guard(nullptr);
    if (guard.tooDeep())
        return nullptr;
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    if (!controller)
        return nullptr;
    QString guid = m_dropCap;
    if (guid.startsWith(QLatin1Char('%'))) {
        const KNTilePackageEditorContentEditor* editor = controller->contentEditor(guid.mid(1));
        if (!editor)
            return nullptr;
        guid = editor->valueText(QString());
    }
    return controller->dropCap(guid);
}

QString KNTilePackageEditorContentEditor::dropCapTag() const
{
    // The tag carries this editor's guid, not the drop cap's, so whoever draws it has to ask the
    // editor for its drop cap.
    return dropCap() ? QStringLiteral("<img src=\"DROPCAP:%1\">").arg(m_guid) : QString();
}

int KNTilePackageEditorContentEditor::suggestedWidth() const
{
    KNTilePackageReportEditor* controller = lookupController(m_owner);
    const KNTilePackageEditorContentEditor* languageEditor = controller ? controller->languageSelectEditor() : nullptr;
    const QString language = languageEditor ? languageEditor->valueText(QString()) : QString();
    // No width is set on the document here, so its size follows from the text in the report's
    // chosen language. The display condition plays no part, since formattedText is used.
    QTextDocument document;
    KNTextBounds::read(&document, formattedText(language), textOwner());
    return qRound(document.size().width());
}
