// The section dispatcher of KNTilePackage: reads the groups of a converted package source in
// an order that lets later groups use what earlier ones defined, with loops and condition
// blocks.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knreaderblock.h"
#include "knressourcemanager.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageconfig.h"
#include "kntilepackagecondition.h"
#include "kntilepackagedataset.h"
#include "kntilepackageloop.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"

#include <QPixmap>
#include <QScopeGuard>

#include <functional>
#include <limits>

namespace {

// The number of passes of a loop whose group has no max_loop key.
const int kDefaultMaxLoop = 10;
// Every group inside a loop is read max_loop times in every pass; past this a package would
// keep the program busy for good.
const int kLargestMaxLoop = 10000;
// The groups read by all the loops of a source together, every pass counted: many groups
// in a loop, or many loops, would keep the load busy for minutes though each stays within
// kLargestMaxLoop.
const int kLargestLoopReads = 20000;

// One walk over the groups: the ending of the group names it reads, and the reader called for
// them. A reader that returns false ends the whole load.
struct Pass
{
    QString suffix;
    std::function<bool(KNTilePackageSettings*)> read;
};

// These groups steer the reading and hold nothing for a pass to read. "@end_conditions" needs its
// own test, because it does not end with "@conditions", sign included.
bool isControlGroup(const QString& name)
{
    return name.endsWith(QLatin1String("@end_conditions")) || name.endsWith(QLatin1String("@conditions"))
        || name.endsWith(QLatin1String("@end_of_file"));
}

// The next group from index on that the pass reads or that steers it; -1 when none is left.
int nextGroup(const QStringList& groups, int index, const QString& suffix)
{
    // Loop and control groups are returned whatever the suffix, so every pass meets the same loops
    // and conditions around the groups it reads. Leaving them out would make a pass read groups
    // that a condition excludes.
    for (int i = index; i < groups.size(); ++i) {
        const QString& name = groups.at(i);
        if (name.endsWith(suffix) || name.endsWith(QLatin1String("@loop")) || isControlGroup(name))
            return i;
    }
    return -1;
}

// Whether an iterator stays within int over every pass of the loop.
bool iteratorFits(int start, int step, int maxLoop)
{
    // Computed in 64 bits so that the sum itself cannot overflow: start 2147483000 with step 100
    // and 10 passes gives 2147484000, above the int limit of 2147483647, and is refused. The
    // values move in one direction from an int start, so testing the last one covers those
    // between.
    const qint64 last = qint64(start) + qint64(step) * qMax(maxLoop, 0);
    return last >= std::numeric_limits<int>::min() && last <= std::numeric_limits<int>::max();
}

// Refuses the package for the loop written at location.
bool loopTooLong(const QStringList& location, int largest)
{
    // The place is named when the location holds at least two items, taken as file and line;
    // otherwise the message goes without it.
    KNLogger* logger = KNRessourceManager::instance()->logger();
    logger->setBlock(QStringLiteral("[INITLOOP]"), location);
    const QString where = location.size() >= 2
        ? KNTilePackage::tr(" at \"%1\", line %2,").arg(location.at(0), location.at(1))
        : QString();
    return logger->error(KNTilePackage::tr("The loop%1 repeats its groups past the %2 reads all loops may make: the "
                                           "package is refused.")
                             .arg(where)
                             .arg(largest),
                         false);
}

} // namespace

// Runs the fixed groups first, then one walk over the sorted groups for each pass, then the editor
// section and the compositions. groupIndex is a member that holds the position within the current
// walk.
bool KNTilePackage::loadGroups(const QString& convertedFile)
{
    KNTilePackageSettings settings(this, convertedFile);
    settings.setSourceLineIndex(sourceLines);
    KNTilePackageTile templateTile(this);
    QStringList groups = settings.childGroups();
    // The walks go by position in this list, so its order decides which groups stand between a
    // loop or condition and its end. Names compare as text: "0002@tile" comes before "0010@tile",
    // but without the zeros "10@tile" would come before "2@tile".
    groups.sort();

    // Read before everything else because skipChains() and nodesOnly() of the configuration decide
    // below which passes run.
    if (groups.contains(QLatin1String("config"))) {
        settings.beginGroup(QStringLiteral("config"));
        readConfig(&settings);
        settings.endGroup();
    }
    if (groups.contains(QLatin1String("palette")) && !readPalette(&settings))
        return false;
    if (groups.contains(QLatin1String("layers_name")) && !readLayersName(&settings))
        return false;
    // The datasets must be known before the passes start: readLoop takes the pass count of an
    // "auto_dataset" loop from them.
    if (!readDatasets(&settings))
        return false;

    // The order of this list is the order of dependence: a group can use what an earlier pass
    // read, wherever it stands in the source. The lambdas hold references to locals of this method
    // and must not outlive the call.
    QList<Pass> passes = {
        {QStringLiteral("packages_count"), [this](KNTilePackageSettings* s) { return readPackagesCount(s); }},
        {QStringLiteral("@defines"), [this](KNTilePackageSettings* s) { return readDefines(s); }},
        {QStringLiteral("@ressources"), [this](KNTilePackageSettings* s) { return readRessources(s); }},
        {QStringLiteral("@complex_border"), [this](KNTilePackageSettings* s) { return readComplexBorder(s); }},
        {QStringLiteral("@layout"), [this](KNTilePackageSettings* s) { return readLayout(s); }},
        {QStringLiteral("@option"), [this](KNTilePackageSettings* s) { return readOption(s) != nullptr; }},
        {QStringLiteral("@bitmap"), [&](KNTilePackageSettings* s) { return readBitmap(s, convertedFile); }},
        {QStringLiteral("@drawing"), [this](KNTilePackageSettings* s) { return readDrawing(s); }},
        {QStringLiteral("@composition"), [this](KNTilePackageSettings* s) { return readComposition(s); }},
        {QStringLiteral("@node"), [this](KNTilePackageSettings* s) { return readNode(s); }},
        {QStringLiteral("@tile"),
         [&](KNTilePackageSettings* s) { return readTileGroup(s, convertedFile, &templateTile); }},
    };
    if (!m_config->skipChains())
        passes.append({QStringLiteral("@chain"), [this](KNTilePackageSettings* s) { return readChain(s); }});

    // A load that stops inside a loop still tells of the tiles it made there.
    const auto footprints = qScopeGuard([this] { warnFootprintlessTiles(); });
    KNTilePackageCondition* condition = settings.condition();
    // Counted over all loops and all passes together, so it is not reset when a loop ends or the
    // next pass begins.
    int loopReads = 0;
    // Where the loop being run is written, to name it.
    QStringList loopLocation;
    for (const Pass& pass : std::as_const(passes)) {
        groupIndex = 0;
        forever {
            if (m_config->nodesOnly() && pass.suffix != QLatin1String("@node"))
                break;
            if (settings.loop() && settings.loop()->atEnd()) {
                // A loop repeats one group at a time: groupIndex stays put while next() advances
                // the loop, and moves on here once the loop is at its end. With three passes over
                // groups A and B the order is A A A B B B. The restart lets the following group
                // begin at the first values again.
                settings.loop()->restart();
                ++groupIndex;
                warnFootprintlessTiles();
            }
            if (groupIndex >= groups.size())
                break;
            const int found = nextGroup(groups, groupIndex, pass.suffix);
            if (found < 0)
                break;
            groupIndex = found;
            const QString& name = groups.at(groupIndex);

            settings.beginGroup(name);
            if (name.endsWith(QLatin1String("@end_of_file")) || name.endsWith(QLatin1String("@end_conditions")))
                condition->reset();
            else if (name.endsWith(QLatin1String("@conditions")))
                condition->evaluate(&settings);

            if (condition->skips() || isControlGroup(name)) {
                // Conditions have been updated just above, so an "@end_conditions" group ends the
                // skipping although it is itself passed over. A skipped "@loop" group starts no
                // loop. The position moves on without next(), which leaves a running loop where it
                // was for the group that follows.
                ++groupIndex;
                settings.endGroup();
                continue;
            }
            if (name.endsWith(QLatin1String("@loop"))) {
                // The loop is set up anew in every pass that reaches its group. The location has
                // to be fetched before endGroup, since the key is looked up within the open group.
                const bool read = readLoop(&settings, convertedFile);
                loopLocation = settings.value(QStringLiteral("file_location")).toStringList();
                settings.endGroup();
                if (!read)
                    return false;
                ++groupIndex;
                continue;
            }
            if (settings.loop() && ++loopReads > kLargestLoopReads) {
                // The 20000th read is still made and the next one refuses the package. A loop of
                // 5000 passes around four tile groups just fits; a fifth such group fails at its
                // first read. Iterations whose tile conditions are not met count too.
                settings.endGroup();
                return loopTooLong(loopLocation, kLargestLoopReads);
            }
            const bool read = pass.read(&settings);
            settings.endGroup();
            if (!read)
                return false;
            if (settings.loop())
                settings.loop()->next();
            else
                ++groupIndex;
        }
    }

    KNLogger* logger = KNRessourceManager::instance()->logger();
    logger->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Load editor data from directory")});
    logger->information(QStringLiteral("Loading editor section."));
    if (!loadEditorSection(&settings))
        return false;
    // The block is set again, because the readers of the editor section may have named blocks of
    // their own in the logger.
    logger->setBlock(QStringLiteral("[GLOBAL]"), {QStringLiteral("Load editor data from directory")});
    logger->information(QStringLiteral("Finalize compositions."));
    return finalizeCompositions();
}

// Handles both ends of a loop: a group whose auto_type is "end_loop" clears the running loop, and
// any other starts one. The loop held by the settings and the current loop of the package are set
// and cleared together. A false result makes loadGroups give up.
bool KNTilePackage::readLoop(KNTilePackageSettings* settings, const QString& convertedFile)
{
    Q_UNUSED(convertedFile)
    KNLogger* logger = setReaderBlock(QStringLiteral("[INITLOOP]"), settings);
    if (settings->stringValue(QStringLiteral("auto_type")) == QLatin1String("end_loop")) {
        settings->clearLoop();
        setCurrentLoop(nullptr);
        return true;
    }

    auto* loop = new KNTilePackageLoop(this, kDefaultMaxLoop);
    setCurrentLoop(loop);
    // For failures before the loop is handed to the settings. The package's pointer is cleared
    // before the delete so that it does not dangle.
    auto discard = [&]() {
        setCurrentLoop(nullptr);
        delete loop;
        return false;
    };

    // "dataset" is a repeatable key, and an iterator's name may begin like one: the converter
    // numbers those, the loop uses the names as written.
    const QStringList keys = settings->childKeys();
    // A walk of its own, because "auto_dataset" below needs the dataset name even when max_loop
    // comes before it among the keys.
    for (const QString& key : keys) {
        if (plainKeyName(key).toLower() == QLatin1String("dataset"))
            loop->setDataset(settings->stringValue(key));
    }

    // Keeps the key as stored next to the plain name: the loop knows the iterator by its name,
    // while an error report has to point at the key.
    struct Iterator
    {
        QString key;
        QString name;
        int start;
        int step;
    };
    QList<Iterator> iterators;
    for (const QString& key : keys) {
        const QString name = plainKeyName(key);
        const QString lowerName = name.toLower();
        if (lowerName == QLatin1String("max_loop")) {
            if (settings->stringValue(key) == QLatin1String("auto_dataset")) {
                const KNTilePackageDataset* dataset = datasets.value(loop->dataset(), nullptr);
                if (loop->dataset().isEmpty() || !dataset) {
                    logger->error(QStringLiteral("max_loop : set to auto_dataset, but no valid dataset is found."));
                    quoteSourceLine(settings, key);
                    return discard();
                }
                // The loop makes one pass per page: a dataset of 12 pages gives 12 passes.
                loop->setMaxLoop(dataset->pageCount());
            } else {
                loop->setMaxLoop(settings->intValue(key));
            }
            // Applies to a written number and to a page count alike: 10000 is accepted, 10001 is
            // refused.
            if (loop->maxLoop() > kLargestMaxLoop) {
                logger->report(KNLogger::RC_OUT_OF_RANGE, indexedKey(settings, key), settings);
                return discard();
            }
        } else if (lowerName == QLatin1String("auto_type") || lowerName == QLatin1String("file_location")
                   || lowerName == QLatin1String("dataset")) {
            continue;
        } else {
            // Whatever key is left is taken as an iterator, so a misspelt setting ends up here
            // too. Its name must pass checkGuid, and its value must be a start and a step.
            if (!checkGuid(name)) {
                quoteSourceLine(settings, key);
                return discard();
            }
            const QStringList items = settings->listValue(key);
            if (items.size() != 2) {
                logger->error(QStringLiteral("iterator : parameters list size is invalid, size must be 2 (start, step)"));
                quoteSourceLine(settings, key);
                return discard();
            }
            iterators.append({key, name, items.at(0).toInt(), items.at(1).toInt()});
            loop->addIterator(name, items.at(0).toInt(), items.at(1).toInt());
        }
    }
    // The iterators step once per pass; their values must stay numbers.
    for (const Iterator& iterator : std::as_const(iterators)) {
        // Done after all keys are read, since max_loop may follow the iterators and the last value
        // depends on it.
        if (!iteratorFits(iterator.start, iterator.step, loop->maxLoop())) {
            logger->report(KNLogger::RC_OUT_OF_RANGE, indexedKey(settings, iterator.key), settings);
            return discard();
        }
    }

    // The hand-over comes last. Until here a failure deletes the loop through discard, which must
    // not happen once the settings hold it.
    settings->setLoop(loop);
    return true;
}

// A tile whose conditions are not met counts as read: the true result lets the load go on, and a
// running loop still steps to its next iteration. A tile that should be read and yields null stops
// the load.
bool KNTilePackage::readTileGroup(KNTilePackageSettings* settings, const QString& convertedFile,
                                  KNTilePackageTile* templateTile)
{
    Q_UNUSED(convertedFile)
    if (!tileConditionsMet(settings))
        return true;
    return readTile(settings, templateTile) != nullptr;
}

// Renders the dynamic compositions once and stores the pictures under the compositions' own keys.
// It returns true even when a picture comes out null, so a failed rendering shows in the logged
// count and does not refuse the package.
bool KNTilePackage::finalizeCompositions()
{
    KNLogger* logger = KNRessourceManager::instance()->logger();
    logger->information(QStringLiteral("Finalize and check the compositions."));
    int correct = 0;
    int dynamic = 0;
    // Rendering registers bitmaps, never compositions, so the map stays as it is.
    for (auto it = compositionMap.cbegin(); it != compositionMap.cend(); ++it) {
        KNTilePackageComposition* composition = it.value();
        // A composition that is not dynamic counts as correct without being rendered. With five
        // compositions, two of them dynamic and one of those rendering to null, the log tells of
        // four correct and two dynamic.
        if (!composition->isDynamic()) {
            ++correct;
            continue;
        }
        logger->information(QStringLiteral("*** ") + it.key());
        ++dynamic;
        auto* picture = new QPixmap;
        composition->render(picture);
        if (!picture->isNull())
            ++correct;
        // The picture is stored even when it is null. It is not deleted here: the pointer goes to
        // setInternalBitmap.
        setInternalBitmap(it.key(), picture);
    }
    logger->information(QStringLiteral("\t* Compositions OK, %1 correctly rendered.").arg(correct));
    logger->information(QStringLiteral("\t* %1 are dynamic.").arg(dynamic));
    return true;
}
