/*
 * Connects a set of text and font controls to the text item behind one board item. setBoardItem
 * loads the controls, and a later change in one of them runs somethingChanged, which has
 * updateTile write the controls back and then asks for a repaint. The ready flag keeps the signals
 * sent during loading from writing half-loaded values into the item. The text item is not stored
 * here but looked up in the database through the board item's tile each time.
 */
#include "kntexteditionwidget.h"

#include "ui_kntexteditionwidget.h"

#include "knboarditem.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntreewidgetoption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHeaderView>
#include <QRegularExpressionValidator>

namespace {

// These keys create the rows in the constructor and find the controls again when loading and
// applying, so both sides have to use the same constants.
const QString kFontName = QStringLiteral("FONTNAME");
const QString kFontSize = QStringLiteral("FONTSIZE");
const QString kFontColor = QStringLiteral("FONTCOLOR");
const QString kBold = QStringLiteral("FONTBOLD");
const QString kItalic = QStringLiteral("FONTITALIC");
const QString kUnderline = QStringLiteral("FONTUNDERLINE");
const QString kStrike = QStringLiteral("FONTSTRIKE");
const QString kFill = QStringLiteral("BCKFILL");
const QString kBackground = QStringLiteral("BCKCOLOR");

KNTextItemDatabase* database()
{
    return KNRessourceManager::instance()->textItemDatabase();
}

} // namespace

KNTextEditionWidget::KNTextEditionWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNTextEditionWidgetClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Text Item Options"));
    KNTreeWidgetOption* options = ui->optionWidget;
    options->header()->hide();
    options->setColumnCount(2);
    options->setColumnWidth(0, 150);
    ui->textEdit->setFocus();
    // Giving focus to this widget passes it on to the text field, so typing can start at once.
    setFocusProxy(ui->textEdit);

    QTreeWidgetItem* group = options->addOption(QStringLiteral("FONT"), KNTreeOption::OPT_GROUP, tr("Font"), QVariant());
    options->addOption(kFontName, KNTreeOption::OPT_FONT, tr("Name"), QList<QVariant>());
    options->addOption(kFontSize, KNTreeOption::OPT_COMBOBOX, tr("Size"),
                       QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    QComboBox* size = options->comboBox(kFontSize);
    // Must come before setValidator, because a combo box without an edit field ignores a
    // validator. It also allows sizes missing from the list, such as 13.
    size->setEditable(true);
    // A plain integer validator lets "300" through as a number still being typed.
    size->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]")), size));
    options->addOption(kFontColor, KNTreeOption::OPT_COLOR, tr("Font color"), QList<QVariant>());
    options->addOption(kBold, KNTreeOption::OPT_CHECKBOX, tr("Bold"), QList<QVariant>());
    options->addOption(kItalic, KNTreeOption::OPT_CHECKBOX, tr("Italic"), QList<QVariant>());
    options->addOption(kUnderline, KNTreeOption::OPT_CHECKBOX, tr("Underline"), QList<QVariant>());
    options->addOption(kStrike, KNTreeOption::OPT_CHECKBOX, tr("Strike through"), QList<QVariant>());
    group->setExpanded(true);
    group = options->addOption(QStringLiteral("BACKROUND"), KNTreeOption::OPT_GROUP, tr("Background"), QVariant());
    options->addOption(kFill, KNTreeOption::OPT_CHECKBOX, tr("Fill"), QList<QVariant>());
    options->addOption(kBackground, KNTreeOption::OPT_COLOR, tr("Color"), QList<QVariant>());
    group->setExpanded(true);
    options->fitLabelColumn();

    // released comes from the user's action and not from setChecked, so loading an item does not
    // trigger these four. The signals connected below can also fire on changes made by code, which
    // is why the ready flag is needed.
    for (const QString& key : {kBold, kItalic, kStrike, kUnderline})
        connect(options->checkBox(key), &QAbstractButton::released, this, &KNTextEditionWidget::somethingChanged);
    connect(ui->textEdit, &QTextEdit::textChanged, this, &KNTextEditionWidget::somethingChanged);
    connect(options, &KNTreeWidgetOption::colorChanged, this, &KNTextEditionWidget::somethingChanged);
    // The cast is needed because stateChanged belongs to QCheckBox, not to the general button type
    // connected above.
    connect(qobject_cast<QCheckBox*>(options->checkBox(kFill)), &QCheckBox::stateChanged, this,
            &KNTextEditionWidget::somethingChanged);
    connect(options->fontComboBox(kFontName), &QFontComboBox::currentFontChanged, this,
            &KNTextEditionWidget::somethingChanged);
    connect(size, &QComboBox::currentTextChanged, this, &KNTextEditionWidget::somethingChanged);
}

KNTextEditionWidget::~KNTextEditionWidget()
{
    delete ui;
}

// The item is kept as a plain pointer and not owned, so it must stay alive until another item or
// null is set. With null, or an item without a text, the controls keep their former contents, but
// updateTile then writes nothing.
void KNTextEditionWidget::setBoardItem(KNBoardItem* item)
{
    ready = false;
    m_boardItem = item;
    const KNTextItem* text = item && item->tile() ? database()->textItem(item->tile()) : nullptr;
    if (text) {
        KNTreeWidgetOption* options = ui->optionWidget;
        // As plain text: the text is written back from the plain text, and loading it as rich
        // text would strip its markup on the first change.
        ui->textEdit->setPlainText(text->text());
        const QFont font = text->font();
        options->fontComboBox(kFontName)->setCurrentFont(font);
        // On an editable combo box this sets the edit text, so a size that is not in the list is
        // shown too. A font defined in points reports a pixel size of -1, which updateTile does
        // not apply.
        options->comboBox(kFontSize)->setCurrentText(QStringLiteral("%1").arg(font.pixelSize()));
        options->checkBox(kBold)->setChecked(font.bold());
        options->checkBox(kItalic)->setChecked(font.italic());
        options->checkBox(kStrike)->setChecked(font.strikeOut());
        options->checkBox(kUnderline)->setChecked(font.underline());
        options->setColor(kFontColor, text->fontColor());
        options->setColor(kBackground, text->backgroundColor());
        options->checkBox(kFill)->setChecked(text->fill());
    }
    // Set in the case without a text as well, since updateTile does its own checks for a missing
    // item, tile or text.
    ready = true;
}

KNBoardItem* KNTextEditionWidget::boardItem() const
{
    return m_boardItem;
}

// The repaint request follows updateTile, so that the view draws the new picture. It is sent even
// if updateTile found nothing to change.
void KNTextEditionWidget::somethingChanged()
{
    if (!ready)
        return;
    updateTile();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_REPAINT, this);
}

// Does not look at the ready flag and sends no repaint, so a direct caller has to take care of
// both.
void KNTextEditionWidget::updateTile()
{
    if (!m_boardItem || !m_boardItem->tile())
        return;
    KNTextItem* text = database()->textItem(m_boardItem->tile());
    if (!text)
        return;
    KNTreeWidgetOption* options = ui->optionWidget;
    text->setText(ui->textEdit->toPlainText());
    // The font box supplies the family; the style flags and the size are then set from the other
    // controls.
    QFont font = options->fontComboBox(kFontName)->currentFont();
    font.setBold(options->checkBox(kBold)->isChecked());
    font.setItalic(options->checkBox(kItalic)->isChecked());
    font.setUnderline(options->checkBox(kUnderline)->isChecked());
    font.setStrikeOut(options->checkBox(kStrike)->isChecked());
    // An emptied field converts to 0 and leaves the size alone. Changes apply while typing, so
    // entering "12" first renders the text at 1 pixel and then at 12.
    const int pixels = options->comboBox(kFontSize)->currentText().toInt();
    // QFont warns about sizes of 0 and below and keeps its own; so do we, quietly.
    if (pixels > 0)
        font.setPixelSize(pixels);
    text->setFont(font);
    text->setFill(options->checkBox(kFill)->isChecked());
    text->setFontColor(options->color(kFontColor));
    text->setBackgroundColor(options->color(kBackground));
    // Comes after the setters, so that the picture shows the new values, and before
    // fitToTileImage, which needs the finished picture for the item's size.
    database()->refreshTextTile(m_boardItem->tile());
    m_boardItem->fitToTileImage();
}
