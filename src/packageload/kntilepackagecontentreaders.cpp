// Section readers of KNTilePackage for datasets, drawings, nodes, layouts and package options.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackagedataset.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackagedrawing.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackagepresetoption.h"
#include "kntilepackagesettings.h"

#include <QSet>

#include <limits>

namespace {

// Stands for the page written as "default"; numbered pages start at 1, so the two cannot collide.
const int kDefaultPage = -1;
// Bounds of a choice number in a preset option, both included.
const int kFirstChoice = 1;
const int kLastChoice = 999;
const int kRgbItems = 3;
const int kRgbaItems = 4;
const int kMarginItems = 4;
// Bounds of a drawing's line width, both included.
const int kFirstWidth = 1;
const int kLastWidth = 255;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

void setBlock(const QString& label, KNTilePackageSettings* settings)
{
    // Reads the location of the group open at the time of the call, so a reader calls it before it
    // enters child groups.
    logger()->setBlock(label, settings->listValue(QStringLiteral("file_location")));
}

// Red, green, blue and, with four items, alpha; false for any other count.
bool colourFromItems(const QStringList& items, QColor* colour)
{
    if (items.size() != kRgbItems && items.size() != kRgbaItems)
        return false;
    // Items that are not numbers read as 0; with three items the colour is opaque. On a wrong
    // count the caller's colour stays as it was.
    const int alpha = items.size() == kRgbaItems ? items.at(3).toInt() : 255;
    *colour = QColor(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), alpha);
    return true;
}

// True when node can be reached from start through sub-node lists: hanging start under
// node would then close a circle that every walk of the tree would follow forever.
bool reaches(const KNTilePackageNode* start, const KNTilePackageNode* node)
{
    // Nodes already visited are skipped, so the walk ends even if a node can be reached by several
    // ways.
    QSet<const KNTilePackageNode*> seen;
    QList<const KNTilePackageNode*> pending{start};
    while (!pending.isEmpty()) {
        const KNTilePackageNode* current = pending.takeLast();
        // Tested before the children are looked at, so a node also reaches itself and cannot
        // become its own parent.
        if (current == node)
            return true;
        if (seen.contains(current))
            continue;
        seen.insert(current);
        for (const KNTilePackageNode* child : current->nodes())
            pending << child;
    }
    return false;
}

} // namespace

// Reads each "@dataset" group in two passes over its keys: the first finds the dataset and the
// page, the second stores the remaining keys on that page. Groups with the same guid add pages to
// one dataset. The first bad group ends the reading, while datasets filled before it stay in the
// package.
bool KNTilePackage::readDatasets(KNTilePackageSettings* settings)
{
    setBlock(QStringLiteral("[Dataset]"), settings);
    QStringList groups = settings->childGroups();
    // The order matters for groups without a page, which take the next free one. The zero-padded
    // counters in front of "@dataset" make text order the numeric order.
    groups.sort(Qt::CaseSensitive);
    for (const QString& group : std::as_const(groups)) {
        if (!group.endsWith(QLatin1String("@dataset")))
            continue;
        settings->beginGroup(group);
        KNTilePackageDataset* dataset = nullptr;
        bool pageSet = false;
        int page = 0;
        const QStringList keys = settings->childKeys();
        for (const QString& key : keys) {
            const QString name = key.toLower();
            if (name == QLatin1String("guid")) {
                const QString guid = settings->value(key).toString();
                dataset = datasets.value(guid, nullptr);
                if (!dataset) {
                    dataset = new KNTilePackageDataset;
                    dataset->setGuid(guid);
                    // Stored at once, so that a later group with the same guid finds it and
                    // continues its pages.
                    datasets.insert(guid, dataset);
                }
            } else if (name == QLatin1String("page")) {
                const QString text = settings->value(key).toString();
                pageSet = true;
                if (text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
                    // The word is taken in any letter case and skips the number test below, which
                    // would refuse it.
                    page = kDefaultPage;
                    continue;
                }
                page = text.toInt();
                // Text that is not a number gives 0 and is refused here as well.
                if (page < 1) {
                    logger()->report(KNLogger::RC_OUT_OF_RANGE, key, settings);
                    // Each early return after beginGroup closes the group itself; otherwise the
                    // caller would go on inside this child group. The report comes first, while
                    // the group is still open.
                    settings->endGroup();
                    return false;
                }
            }
        }
        if (!dataset) {
            logger()->report(KNLogger::RC_RESSOURCE_NULL, QStringLiteral("Dataset"), settings);
            settings->endGroup();
            return false;
        }
        if (!pageSet) {
            // A page numbered at the very top leaves no next page to fill.
            if (dataset->lastPage() == std::numeric_limits<int>::max()) {
                logger()->report(KNLogger::RC_OUT_OF_RANGE, QStringLiteral("Dataset"), settings);
                settings->endGroup();
                return false;
            }
            // A dataset whose last page is 4 puts this group on page 5.
            page = dataset->lastPage() + 1;
        }
        // A second pass is needed because the guid or the page may come after the values in the
        // key order. Keys are stored in their own spelling; the lower-case name serves only for
        // the comparison.
        for (const QString& key : keys) {
            const QString name = key.toLower();
            if (name != QLatin1String("guid") && name != QLatin1String("page"))
                dataset->setValue(page, key, settings->value(key));
        }
        settings->endGroup();
    }
    return true;
}

// Owns the new drawing until readDrawingKeys succeeds. That method puts it into drawings as its
// last step, so after a false result nothing else points to it and it can be deleted here.
bool KNTilePackage::readDrawing(KNTilePackageSettings* settings)
{
    setBlock(QStringLiteral("[Drawings]"), settings);
    auto* drawing = new KNTilePackageDrawing;
    if (readDrawingKeys(settings, drawing))
        return true;
    delete drawing;
    return false;
}

// Applies the keys to the drawing one by one and ends at the first bad one. For an error the
// result is whatever report returns for its code, so the choice of code also decides how the
// caller goes on.
bool KNTilePackage::readDrawingKeys(KNTilePackageSettings* settings, KNTilePackageDrawing* drawing)
{
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("pen") || name == QLatin1String("brush")) {
            QColor colour;
            if (!colourFromItems(settings->listValue(key), &colour))
                return logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, settings);
            if (name == QLatin1String("pen"))
                drawing->setPenColour(colour);
            else
                drawing->setFillColour(colour);
        } else if (name == QLatin1String("guid")) {
            const QString guid = settings->stringValue(key);
            if (!checkGuid(guid))
                return false;
            // Without this test the insert at the end would replace the earlier drawing's pointer
            // under the same guid.
            if (drawings.contains(guid))
                return logger()->report(KNLogger::RC_DUPLICATE_GUID, key, settings);
            drawing->setGuid(guid);
        } else if (name == QLatin1String("margins")) {
            const QStringList items = settings->listValue(key);
            if (items.size() != kMarginItems)
                return logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, settings);
            // QMargins takes left, top, right, bottom, so the items stand in that order.
            drawing->setMargins(
                QMargins(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt(), items.at(3).toInt()));
        } else if (name == QLatin1String("width")) {
            const int width = settings->intValue(key);
            if (width < kFirstWidth || width > kLastWidth)
                return logger()->report(KNLogger::RC_OUT_OF_RANGE, key, settings);
            drawing->setWidth(width);
        } else if (name == QLatin1String("shape")) {
            const QStringList items = settings->listValue(key);
            // An empty list gives an empty shape, which falls through to the invalid argument
            // report instead of reading past the end.
            const QString shape = items.value(0);
            int kind = 0;
            // Only rounded corners carry extra items: "rounded_corners,4,6" has three and gives
            // radii of 4 by 6, while "rectangle" and "circle" must stand alone.
            int expectedItems = 1;
            if (shape == QLatin1String("rounded_corners")) {
                kind = 1;
                expectedItems = 3;
            } else if (shape == QLatin1String("rectangle")) {
                kind = 2;
            } else if (shape == QLatin1String("circle")) {
                kind = 3;
            } else {
                return logger()->report(KNLogger::RC_INVALID_ARGUMENT, key, settings);
            }
            if (items.size() != expectedItems)
                return logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, settings);
            drawing->setShape(kind);
            if (kind == 1)
                drawing->setRadii(QSize(items.at(1).toInt(), items.at(2).toInt()));
        }
    }
    // Catches a group without a "guid" key, which the loop cannot notice.
    if (drawing->guid().isEmpty())
        return logger()->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), settings);
    drawings.insert(drawing->guid(), drawing);
    return true;
}

// Finds the guid first, since it decides whether the group describes a new node or adds to one
// already read. The other keys are then left to readNodeKeys.
bool KNTilePackage::readNode(KNTilePackageSettings* settings)
{
    setBlock(QStringLiteral("[NODE]"), settings);
    QString guid;
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() == QLatin1String("guid"))
            guid = settings->stringValue(key);
    }
    if (!checkGuid(guid))
        return false;

    KNTilePackageNode* node = nodes.value(guid, nullptr);
    const bool created = !node;
    if (created) {
        node = new KNTilePackageNode(this);
        node->setGuid(guid);
    }
    // On failure only a node made here is deleted; an existing one is still held by nodes.
    if (readNodeKeys(settings, node))
        return true;
    // A new node is linked to nothing until its group succeeds.
    if (created)
        delete node;
    return false;
}

// Sets name and colour directly on the node but only remembers the parent; the tree and the nodes
// map are changed after every check has passed. The name may come from an earlier group of the
// same guid.
bool KNTilePackage::readNodeKeys(KNTilePackageSettings* settings, KNTilePackageNode* node)
{
    KNTilePackageNode* parent = nullptr;
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("name")) {
            node->setName(settings->stringValue(key));
        } else if (name == QLatin1String("color")) {
            const QStringList items = settings->listValue(key);
            if (items.size() != kRgbItems)
                return logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, settings);
            node->setColour(QColor(items.at(0).toInt(), items.at(1).toInt(), items.at(2).toInt()));
        } else if (name == QLatin1String("parent_guid")) {
            const QString parentGuid = settings->stringValue(key);
            if (!checkGuid(parentGuid))
                return false;
            // The parent is looked up among nodes already read, so its group has to come before
            // this one.
            parent = nodes.value(parentGuid, nullptr);
            if (!parent)
                return logger()->report(KNLogger::RC_GUID_NOT_FOUND, key, settings);
            // If A already has B below it, a later group of A naming B as parent is refused here:
            // B is reached from A.
            if (reaches(node, parent))
                return logger()->report(KNLogger::RC_INVALID_ARGUMENT, key, settings);
        }
    }

    // Both gaps are reported before the reading ends, so one load names them together.
    const bool guidEmpty = node->guid().isEmpty();
    const bool nameEmpty = node->name().isEmpty();
    if (guidEmpty)
        logger()->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), settings);
    if (nameEmpty)
        logger()->report(KNLogger::RC_RESSOURCE_NULL, QStringLiteral("name"), settings);
    if (guidEmpty || nameEmpty)
        return false;

    // A node without "parent_guid" goes under the root only if it has no parent yet; a later group
    // that leaves the key out keeps the node where it is.
    if (!parent && !node->parent())
        parent = m_rootNode;
    if (parent) {
        node->setParent(parent);
        // A later group that names the same parent again must not list the node twice.
        if (!parent->nodes().contains(node))
            parent->addNode(node);
    }
    // For a node read before, this stores the same pointer under the same guid again.
    nodes.insert(node->guid(), node);
    return true;
}

// Changes a layer that already exists and creates none. The first pass finds the layer by its
// number, since "number" may come after the keys that need it; the second applies the other keys.
bool KNTilePackage::readLayout(KNTilePackageSettings* settings)
{
    setBlock(QStringLiteral("[Layout]"), settings);
    KNTilePackageLayerName* layer = nullptr;
    bool numberFound = false;
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("number"))
            continue;
        numberFound = true;
        layer = layers.value(settings->intValue(key), nullptr);
        // A number without a layer ends the reading, so the second pass can use the pointer
        // without a test.
        if (!layer)
            return logger()->report(KNLogger::RC_OUT_OF_RANGE, key, settings);
    }
    if (!numberFound)
        return logger()->report(KNLogger::RC_CRITICAL_KEY_NOT_FOUND, QStringLiteral("CT"), settings);

    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("name")) {
            layer->setName(settings->stringValue(key));
        } else if (name == QLatin1String("sort")) {
            // setSort judges the word itself and answers false for one it does not accept; it is
            // handed over in lower case.
            if (!layer->setSort(settings->stringValue(key).toLower()))
                return logger()->report(KNLogger::RC_INVALID_ARGUMENT, key, settings);
        } else if (name == QLatin1String("used")) {
            const QString used = settings->stringValue(key).toLower();
            // Leaves at once with the result of report, so used keeps its value and later keys of
            // the group are not applied.
            if (used != QLatin1String("true") && used != QLatin1String("false"))
                return logger()->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, settings);
            layer->setUsed(used == QLatin1String("true"));
        }
    }
    return true;
}

// Makes one option per "@package_option" group and keeps it only if readPresetOption succeeds,
// which hands it to m_projectDefaults. The first failure ends the reading; options added before it
// stay.
bool KNTilePackage::readPresetOptions(KNTilePackageSettings* settings)
{
    setBlock(QStringLiteral("[Preset Options]"), settings);
    const QStringList groups = settings->childGroups();
    for (const QString& group : groups) {
        if (!group.endsWith(QLatin1String("@package_option")))
            continue;
        settings->beginGroup(group);
        auto* option = new KNTilePackagePresetOption;
        const bool read = readPresetOption(settings, option);
        // Closed before the result is looked at, so success and failure both leave the settings at
        // the level where the group was found.
        settings->endGroup();
        if (!read) {
            delete option;
            return false;
        }
    }
    return true;
}

// Fills the option from its keys and passes it to m_projectDefaults as the last step, so a false
// result means the caller still owns it.
bool KNTilePackage::readPresetOption(KNTilePackageSettings* settings, KNTilePackagePresetOption* option)
{
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("name")) {
            option->setName(settings->stringValue(key));
        } else if (name.endsWith(QLatin1String("@pck_option"))) {
            const QStringList items = settings->listValue(key);
            // A choice needs a number and a guid; the third item may be left out and is then
            // passed on as an empty string.
            if (items.size() < 2)
                return logger()->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, settings);
            const int number = items.at(0).toInt();
            // Text that is not a number reads as 0 and is refused here too; 1 and 999 are both
            // accepted.
            if (number < kFirstChoice || number > kLastChoice)
                return logger()->report(KNLogger::RC_OUT_OF_RANGE, key, settings);
            if (!checkGuid(items.at(1)))
                return false;
            option->setChoice(number, items.at(1), items.value(2));
        } else if (name == QLatin1String("type")) {
            const QString type = settings->stringValue(key);
            // The type words are compared as written, unlike the key names, so "CheckBox" is an
            // invalid argument.
            if (type == QLatin1String("checkbox"))
                option->setType(1);
            else if (type == QLatin1String("combobox"))
                option->setType(2);
            else if (type == QLatin1String("color_selection"))
                option->setType(3);
            else
                return logger()->report(KNLogger::RC_INVALID_ARGUMENT, key, settings);
        } else if (name == QLatin1String("default_option")) {
            // Text that is not a number gives 0, which lies below the first choice number.
            option->setDefaultOption(settings->stringValue(key).toInt());
        }
    }
    m_projectDefaults->addPresetOption(option);
    return true;
}
