#pragma once

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

class KNToggleSwitch;
class KNTreeWidgetOption;
class KNtreeOptionWidgetItem;
class QAbstractButton;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// What one row of the option tree is: its kind, key, control and per-row values.
class KNTreeOption
{
public:
    enum Kind {
        OPT_GROUP = 1,
        OPT_GROUP_SPANNED = 2,
        OPT_END_GROUP = 3,
        OPT_SPINBOX = 4,
        OPT_CHECKBOX = 5,
        OPT_TOGGLE = 6,
        OPT_CHECKBOX_LABEL = 7,
        OPT_COMBOBOX = 8,
        OPT_TOOLBUTTON = 9,
        OPT_TOOLBUTTON_CENTERED = 10,
        OPT_LINEEDIT = 11,
        OPT_LABEL = 12,
        OPT_PICTURE = 13,
        OPT_COLOR = 14,
        OPT_FONT = 15,
        OPT_WIDGET = 16,
        OPT_WIDGET_SPANNED = 17,
        OPT_TEXT = 18
    };

    QString key() const;

    int kind = 0;
    QString optionKey;                  // compared exactly; not checked for uniqueness
    QWidget* control = nullptr;         // owned by the tree as an item widget
    KNtreeOptionWidgetItem* item = nullptr;
    QMap<QString, QVariant> values;     // never owns what callers store here
};

// A row of the option tree; it owns its option record.
class KNtreeOptionWidgetItem : public QTreeWidgetItem
{
public:
    KNtreeOptionWidgetItem(KNTreeWidgetOption* tree, QTreeWidgetItem* parent);
    ~KNtreeOptionWidgetItem() override;

    KNTreeOption* option() const;
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

private:
    KNTreeWidgetOption* tree;
    KNTreeOption* record;
};

// A two-column tree of typed option rows (label, control) that dialogs find by key.
class KNTreeWidgetOption : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KNTreeWidgetOption(QWidget* parent = nullptr);
    ~KNTreeWidgetOption() override;

    QTreeWidgetItem* addOption(const QString& key, int kind, const QString& label, QList<QVariant> values);
    QTreeWidgetItem* addOption(const QString& key, int kind, const QString& label, const QVariant& value);
    QTreeWidgetItem* addOption(const QString& key, int kind, const QString& label, const QStringList& values);
    void clearOptions();
    void setCurrentGroup(QTreeWidgetItem* group);
    // Widens the label column to its longest label, so that a longer translation is not cut.
    void fitLabelColumn();

    KNtreeOptionWidgetItem* findOption(const QString& key) const;
    QStringList optionKeys() const;
    QList<KNtreeOptionWidgetItem*> allItems() const;

    QSpinBox* spinBox(const QString& key) const;
    QAbstractButton* checkBox(const QString& key) const;
    KNToggleSwitch* toggleSwitch(const QString& key) const;
    QComboBox* comboBox(const QString& key) const;
    QToolButton* toolButton(const QString& key) const;
    QLineEdit* lineEdit(const QString& key) const;
    QLabel* label(const QString& key) const;
    QFontComboBox* fontComboBox(const QString& key) const;
    QWidget* widget(const QString& key) const;

    QVariant spinValue(const QString& key) const;
    QColor color(const QString& key) const;
    void setColor(const QString& key, const QColor& color);
    QString textValue(const QString& key) const;

Q_SIGNALS:
    void colorChanged(QString GUID, QColor color);

public Q_SLOTS:
    void buttonReleased();

private:
    QWidget* centered(QWidget* control);
    QWidget* controlOfKind(const QString& key, std::initializer_list<int> kinds) const;
    void updateColorSwatch(KNTreeOption* option);
    void collect(QTreeWidgetItem* item, QList<KNtreeOptionWidgetItem*>& list) const;
    void editColor(KNTreeOption* option);
    void editText(KNTreeOption* option);

    QTreeWidgetItem* currentGroup;
};
