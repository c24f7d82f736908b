/*
 * Turns a kind, a key and a list of values into a tree row with its label and control, and later
 * finds that control again by key. The other addOption overloads end in the list one, which places
 * the row under currentGroup, the state that carries an open group from call to call. Lookups walk
 * the tree anew each time, matching first the key and then the kind. Colour and text rows keep
 * their value in the row's record, not in the control; their buttons report to buttonReleased,
 * which opens the matching dialog and stores the result.
 */
#include "kntreewidgetoption.h"

#include "kncolorpickerbutton.h"
#include "kndialogrunner.h"
#include "knplaintext.h"
#include "kntoggleswitch.h"
#include "kntreeoptiontexteditdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Lies above Qt::UserRole (256), so it cannot clash with the roles Qt uses itself.
const int kTextTitleRole = 1001;
// The name in a colour row's values under which its colour is kept, as an unsigned ARGB number.
const QString kColorEntry = QStringLiteral("COLOR");

// Names in a text row's values for its dialog title, field label and text: the key "intro" gives
// "intro_DIALOG", "intro_LABEL" and "intro_TEXT".
QString dialogEntry(const QString& key) { return key + QStringLiteral("_DIALOG"); }
QString labelEntry(const QString& key) { return key + QStringLiteral("_LABEL"); }
QString textEntry(const QString& key) { return key + QStringLiteral("_TEXT"); }

} // namespace

QString KNTreeOption::key() const
{
    return optionKey;
}

// With a null parent the row belongs to no tree until addOption adds it at top level; addOption
// also fills the new record.
KNtreeOptionWidgetItem::KNtreeOptionWidgetItem(KNTreeWidgetOption* owner, QTreeWidgetItem* parent)
    : QTreeWidgetItem(parent)
    , tree(owner)
    , record(new KNTreeOption)
{
}

KNtreeOptionWidgetItem::~KNtreeOptionWidgetItem()
{
    // The control is not deleted here: it belongs to the tree as an item widget.
    delete record;
}

KNTreeOption* KNtreeOptionWidgetItem::option() const
{
    return record;
}

QVariant KNtreeOptionWidgetItem::value(const QString& name) const
{
    return record->values.value(name);
}

void KNtreeOptionWidgetItem::setValue(const QString& name, const QVariant& value)
{
    record->values.insert(name, value);
}

KNTreeWidgetOption::KNTreeWidgetOption(QWidget* parent)
    : QTreeWidget(parent)
    , currentGroup(nullptr)
{
    setColumnCount(2);
    setColumnWidth(0, 120);
}

KNTreeWidgetOption::~KNTreeWidgetOption() = default;

// Works in two passes over the kind: the first pads the caller's values (a private copy) so that
// the fixed positions read later exist, the second builds the control and records it in the
// option. OPT_END_GROUP makes no row and returns nullptr.
QTreeWidgetItem* KNTreeWidgetOption::addOption(const QString& key, int kind, const QString& label,
                                               QList<QVariant> values)
{
    if (kind == KNTreeOption::OPT_END_GROUP) {
        currentGroup = nullptr;
        return nullptr;
    }
    const bool group = kind == KNTreeOption::OPT_GROUP || kind == KNTreeOption::OPT_GROUP_SPANNED;
    auto* item = new KNtreeOptionWidgetItem(this, group ? nullptr : currentGroup);
    item->setText(0, label);
    KNTreeOption* option = item->option();
    option->kind = kind;
    option->optionKey = key;
    option->item = item;
    // The row has to be in the tree before it is spanned or given a widget, as both act through
    // the tree. A row with an open group got there through its parent.
    if (!currentGroup || group)
        addTopLevelItem(item);
    if (group) {
        if (kind == KNTreeOption::OPT_GROUP_SPANNED)
            item->setFirstColumnSpanned(true);
        // A new group replaces the open one instead of nesting in it, so consecutive groups need
        // no OPT_END_GROUP between them; that is for rows that should follow at top level.
        currentGroup = item;
        return item;
    }

    // Defaults are appended, not filled in: a short list reads them shifted.
    switch (kind) {
    // The order is value, minimum, maximum: {5, 1, 10} starts at 5 within 1 to 10, and an empty
    // list gives 0 within -1 to 999.
    case KNTreeOption::OPT_SPINBOX: values << 0 << -1 << 999; break;
    case KNTreeOption::OPT_CHECKBOX:
    case KNTreeOption::OPT_TOGGLE:
    case KNTreeOption::OPT_CHECKBOX_LABEL: values << false; break;
    case KNTreeOption::OPT_TOOLBUTTON:
    case KNTreeOption::OPT_TOOLBUTTON_CENTERED: values << QIcon() << QString(); break;
    case KNTreeOption::OPT_LINEEDIT:
    case KNTreeOption::OPT_LABEL:
    case KNTreeOption::OPT_PICTURE: values << QString(); break;
    // Opaque white, in the ARGB form that QColor::fromRgba reads back.
    case KNTreeOption::OPT_COLOR: values << QVariant(static_cast<uint>(0xFFFFFFFF)); break;
    case KNTreeOption::OPT_FONT: values << QFont(); break;
    case KNTreeOption::OPT_TEXT:
        values << QString() << tr("edit your text") << tr("edit your text") << tr("text");
        break;
    default: break;
    }

    switch (kind) {
    case KNTreeOption::OPT_SPINBOX: {
        auto* spin = new QSpinBox;
        // Minimum first: a maximum below it then collapses the range to the maximum.
        spin->setMinimum(values.at(1).toInt());
        spin->setMaximum(values.at(2).toInt());
        spin->setValue(values.at(0).toInt());
        setItemWidget(item, 1, spin);
        option->control = spin;
        break;
    }
    case KNTreeOption::OPT_CHECKBOX: {
        auto* check = new QCheckBox;
        check->setChecked(values.at(0).toBool());
        // The cell gets the wrapper, but the option records the check box itself, so lookups by
        // key reach the real control.
        setItemWidget(item, 1, centered(check));
        option->control = check;
        break;
    }
    case KNTreeOption::OPT_TOGGLE: {
        auto* toggle = new KNToggleSwitch;
        toggle->setChecked(values.at(0).toBool());
        setItemWidget(item, 1, centered(toggle));
        option->control = toggle;
        break;
    }
    case KNTreeOption::OPT_CHECKBOX_LABEL: {
        auto* check = new QCheckBox(label);
        check->setChecked(values.at(0).toBool());
        // The check box carries the label and covers both columns, so the item's own text is
        // emptied to keep it from being drawn beneath.
        item->setText(0, QString());
        item->setFirstColumnSpanned(true);
        setItemWidget(item, 0, check);
        option->control = check;
        break;
    }
    case KNTreeOption::OPT_COMBOBOX: {
        auto* combo = new QComboBox;
        // No default is appended for this kind because each value becomes an entry: {"A", "B"}
        // gives two, an empty list an empty box.
        for (const QVariant& value : values)
            combo->addItem(value.toString());
        setItemWidget(item, 1, combo);
        option->control = combo;
        break;
    }
    case KNTreeOption::OPT_TOOLBUTTON:
    case KNTreeOption::OPT_TOOLBUTTON_CENTERED: {
        auto* button = new QToolButton;
        const QIcon icon = values.at(0).value<QIcon>();
        if (!icon.isNull())
            button->setIcon(icon);
        button->setText(values.at(1).toString());
        setItemWidget(item, 1, kind == KNTreeOption::OPT_TOOLBUTTON ? button : centered(button));
        option->control = button;
        break;
    }
    case KNTreeOption::OPT_LINEEDIT: {
        auto* edit = new QLineEdit(values.at(0).toString());
        setItemWidget(item, 1, edit);
        option->control = edit;
        break;
    }
    case KNTreeOption::OPT_LABEL: {
        // The values are names and titles from packages.
        QLabel* text = KNPlainText::label(values.at(0).toString());
        setItemWidget(item, 1, text);
        option->control = text;
        break;
    }
    case KNTreeOption::OPT_PICTURE: {
        auto* picture = new QLabel;
        picture->setPixmap(values.at(0).value<QPixmap>());
        setItemWidget(item, 1, picture);
        option->control = picture;
        break;
    }
    case KNTreeOption::OPT_COLOR: {
        auto* button = new QToolButton;
        // buttonReleased finds the row again through this object name, so it has to stay equal to
        // the key.
        button->setObjectName(key);
        // updateColorSwatch reads the stored colour and the control, so both are set before it is
        // called.
        option->values.insert(kColorEntry, values.at(0));
        option->control = button;
        updateColorSwatch(option);
        setItemWidget(item, 1, centered(button));
        connect(button, SIGNAL(released()), this, SLOT(buttonReleased()));
        break;
    }
    case KNTreeOption::OPT_FONT: {
        auto* fonts = new QFontComboBox;
        fonts->setCurrentFont(values.at(0).value<QFont>());
        setItemWidget(item, 1, fonts);
        option->control = fonts;
        break;
    }
    case KNTreeOption::OPT_WIDGET:
    case KNTreeOption::OPT_WIDGET_SPANNED: {
        // The caller's widget passes to the tree, which owns it once it is set as the item's
        // widget.
        QWidget* own = values.isEmpty() ? nullptr : values.at(0).value<QWidget*>();
        if (!own)
            return nullptr;
        if (kind == KNTreeOption::OPT_WIDGET) {
            setItemWidget(item, 1, own);
        } else {
            item->setText(0, QString());
            item->setFirstColumnSpanned(true);
            setItemWidget(item, 0, own);
        }
        option->control = own;
        break;
    }
    case KNTreeOption::OPT_TEXT: {
        auto* button = new QToolButton;
        // The values are icon, dialog title, field label and text, in that order; all but the icon
        // go into the record, where editText reads them.
        option->values.insert(dialogEntry(key), values.at(1));
        option->values.insert(labelEntry(key), values.at(2));
        option->values.insert(textEntry(key), values.at(3));
        button->setText(QStringLiteral("T"));
        button->setIcon(values.at(0).value<QIcon>());
        item->setData(0, kTextTitleRole, values.at(1));
        button->setObjectName(key);
        setItemWidget(item, 1, centered(button));
        connect(button, SIGNAL(released()), this, SLOT(buttonReleased()));
        option->control = button;
        break;
    }
    default:
        break;
    }
    return item;
}

// Suits kinds that read a single value: true for a check box becomes {true, false} after padding,
// and just the first is read.
QTreeWidgetItem* KNTreeWidgetOption::addOption(const QString& key, int kind, const QString& label,
                                               const QVariant& value)
{
    return addOption(key, kind, label, QList<QVariant>{value});
}

QTreeWidgetItem* KNTreeWidgetOption::addOption(const QString& key, int kind, const QString& label,
                                               const QStringList& values)
{
    QList<QVariant> list;
    for (const QString& value : values)
        list << value;
    return addOption(key, kind, label, list);
}

void KNTreeWidgetOption::clearOptions()
{
    // clear() deletes the rows, so a group kept here would become a dangling parent for the next
    // option.
    currentGroup = nullptr;
    clear();
}

void KNTreeWidgetOption::setCurrentGroup(QTreeWidgetItem* group)
{
    // Rows added next go under this item, or to the top level when it is null; it has to be a row
    // of this tree.
    currentGroup = group;
}

void KNTreeWidgetOption::fitLabelColumn()
{
    // Never narrows the column: at a width of 120, a hint of 150 widens it to 150 and a hint of 90
    // leaves it alone.
    setColumnWidth(0, qMax(columnWidth(0), sizeHintForColumn(0)));
}

// The layout makes the control a child of the row, so the tree, owning the row as item widget,
// deletes both together.
QWidget* KNTreeWidgetOption::centered(QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->addStretch();
    layout->addWidget(control);
    layout->addStretch();
    return row;
}

void KNTreeWidgetOption::collect(QTreeWidgetItem* item, QList<KNtreeOptionWidgetItem*>& list) const
{
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), list);
    // Tree items have no meta object, hence dynamic_cast; a plain item is left out, though its
    // children are still collected.
    if (auto* option = dynamic_cast<KNtreeOptionWidgetItem*>(item))
        list << option;
}

QList<KNtreeOptionWidgetItem*> KNTreeWidgetOption::allItems() const
{
    // Children come before their group row.
    QList<KNtreeOptionWidgetItem*> list;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collect(topLevelItem(i), list);
    return list;
}

// The first match wins. As children precede their group, a row sharing its group's key is found
// before the group.
KNtreeOptionWidgetItem* KNTreeWidgetOption::findOption(const QString& key) const
{
    const QList<KNtreeOptionWidgetItem*> items = allItems();
    for (KNtreeOptionWidgetItem* item : items) {
        if (item->option()->optionKey == key)
            return item;
    }
    return nullptr;
}

QStringList KNTreeWidgetOption::optionKeys() const
{
    QStringList keys;
    const QList<KNtreeOptionWidgetItem*> items = allItems();
    for (KNtreeOptionWidgetItem* item : items)
        keys << item->option()->optionKey;
    return keys;
}

// The kind decides before the accessors cast, because the control's class is not enough: a font
// row's box is also a QComboBox, and colour and text rows hold a QToolButton that toolButton()
// must not hand out.
QWidget* KNTreeWidgetOption::controlOfKind(const QString& key, std::initializer_list<int> kinds) const
{
    KNtreeOptionWidgetItem* item = findOption(key);
    if (!item)
        return nullptr;
    for (int kind : kinds) {
        if (item->option()->kind == kind)
            return item->option()->control;
    }
    return nullptr;
}

QSpinBox* KNTreeWidgetOption::spinBox(const QString& key) const
{
    return qobject_cast<QSpinBox*>(controlOfKind(key, {KNTreeOption::OPT_SPINBOX}));
}

// Returns the common button base; a toggle row has its own accessor because KNToggleSwitch is a
// plain QWidget.
QAbstractButton* KNTreeWidgetOption::checkBox(const QString& key) const
{
    return qobject_cast<QAbstractButton*>(
        controlOfKind(key, {KNTreeOption::OPT_CHECKBOX, KNTreeOption::OPT_CHECKBOX_LABEL}));
}

KNToggleSwitch* KNTreeWidgetOption::toggleSwitch(const QString& key) const
{
    return qobject_cast<KNToggleSwitch*>(controlOfKind(key, {KNTreeOption::OPT_TOGGLE}));
}

QComboBox* KNTreeWidgetOption::comboBox(const QString& key) const
{
    return qobject_cast<QComboBox*>(controlOfKind(key, {KNTreeOption::OPT_COMBOBOX}));
}

QToolButton* KNTreeWidgetOption::toolButton(const QString& key) const
{
    return qobject_cast<QToolButton*>(
        controlOfKind(key, {KNTreeOption::OPT_TOOLBUTTON, KNTreeOption::OPT_TOOLBUTTON_CENTERED}));
}

QLineEdit* KNTreeWidgetOption::lineEdit(const QString& key) const
{
    return qobject_cast<QLineEdit*>(controlOfKind(key, {KNTreeOption::OPT_LINEEDIT}));
}

QLabel* KNTreeWidgetOption::label(const QString& key) const
{
    return qobject_cast<QLabel*>(controlOfKind(key, {KNTreeOption::OPT_LABEL}));
}

QFontComboBox* KNTreeWidgetOption::fontComboBox(const QString& key) const
{
    return qobject_cast<QFontComboBox*>(controlOfKind(key, {KNTreeOption::OPT_FONT}));
}

QWidget* KNTreeWidgetOption::widget(const QString& key) const
{
    return controlOfKind(key, {KNTreeOption::OPT_WIDGET});
}

QVariant KNTreeWidgetOption::spinValue(const QString& key) const
{
    QSpinBox* spin = spinBox(key);
    // The invalid QVariant lets callers tell a missing spin box from one standing at 0.
    return spin ? QVariant(spin->value()) : QVariant();
}

QColor KNTreeWidgetOption::color(const QString& key) const
{
    KNtreeOptionWidgetItem* item = findOption(key);
    if (!item || item->option()->kind != KNTreeOption::OPT_COLOR)
        return QColor();
    return QColor::fromRgba(item->value(kColorEntry).toUInt());
}

// Unlike editColor, this does not emit colorChanged, so a slot of that signal can call it without
// looping.
void KNTreeWidgetOption::setColor(const QString& key, const QColor& color)
{
    KNtreeOptionWidgetItem* item = findOption(key);
    if (!item || item->option()->kind != KNTreeOption::OPT_COLOR)
        return;
    item->setValue(kColorEntry, QVariant(static_cast<uint>(color.rgba())));
    updateColorSwatch(item->option());
}

QString KNTreeWidgetOption::textValue(const QString& key) const
{
    KNtreeOptionWidgetItem* item = findOption(key);
    // Needs no check of the kind: an unknown key and a row without a text entry both give an empty
    // string.
    return item ? item->value(textEntry(key)).toString() : QString();
}

void KNTreeWidgetOption::updateColorSwatch(KNTreeOption* option)
{
    auto* button = qobject_cast<QToolButton*>(option->control);
    if (!button)
        return;
    QPixmap swatch(24, 24);
    swatch.fill(QColor::fromRgba(option->values.value(kColorEntry).toUInt()));
    button->setIcon(QIcon(swatch));
}

void KNTreeWidgetOption::buttonReleased()
{
    // Without a sender, as in a direct call, there is no button to trace back to a row and nothing
    // happens.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    KNtreeOptionWidgetItem* item = findOption(button->objectName());
    if (!item)
        return;
    if (item->option()->kind == KNTreeOption::OPT_COLOR)
        editColor(item->option());
    else if (item->option()->kind == KNTreeOption::OPT_TEXT)
        editText(item->option());
}

void KNTreeWidgetOption::editColor(KNTreeOption* option)
{
    const QColor chosen = KNColorPickerButton::chooseColor(QColor::fromRgba(option->values.value(kColorEntry).toUInt()));
    // An invalid colour means nothing was chosen; the row keeps its colour and no signal goes out.
    if (!chosen.isValid())
        return;
    // Stored and drawn before the signal, so that slots calling color() get the new value.
    option->values.insert(kColorEntry, QVariant(static_cast<uint>(chosen.rgba())));
    updateColorSwatch(option);
    Q_EMIT colorChanged(option->optionKey, chosen);
}

void KNTreeWidgetOption::editText(KNTreeOption* option)
{
    // This refers into the row's record, which is used again after the dialog closes, so the row
    // has to outlive the dialog.
    const QString& key = option->optionKey;
    KNTreeOptionTextEditDialog dialog;
    dialog.setWindowIcon(windowIcon());
    dialog.setTexts(option->values.value(dialogEntry(key)).toString(), option->values.value(labelEntry(key)).toString(),
                    option->values.value(textEntry(key)).toString());
    KNDialogRunner::exec(&dialog);
    // The dialog has no buttons: however the user closed it, the edited text is kept.
    option->values.insert(textEntry(key), dialog.plainText());
}
