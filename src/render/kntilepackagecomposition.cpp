/*
 * Keeps the lines of a package section unresolved and turns them into a picture when render is
 * called. parseLine only sorts the lines; a render then resolves the settings, fixes the size,
 * fills in the base colour and lets the layers parse and draw themselves in ascending number, the
 * order of the map that holds them. Lines that fail are gathered in drawFailures and do not keep
 * the later layers from being drawn. Since a reference can make one composition draw another, a
 * flag in each composition and a depth counter common to them all end loops and long chains.
 */
#include "kntilepackagecomposition.h"

#include "kncountingpainter.h"
#include "knlogger.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecompositionlayer.h"
#include "knutils.h"
#include "knvalueresolver.h"

#include <QDebug>
#include <QImage>
#include <QPixmap>

namespace {

// Compositions draw others through "*" references; far more nesting than any package needs.
const int kMaximumRenderDepth = 16;
// How many compositions are drawing at this moment, one inside the other. It is shared by all of
// them, so only RenderGuard may change it, in pairs.
int renderDepth = 0;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// Marks a composition as drawing for the lifetime of one render.
class RenderGuard
{
public:
    explicit RenderGuard(bool* drawing)
        : drawing(drawing)
    {
        *drawing = true;
        ++renderDepth;
    }
    // Runs on every way out of render, the early returns included; a flag left set would make each
    // later drawing look like a reference to itself.
    ~RenderGuard()
    {
        *drawing = false;
        --renderDepth;
    }
    RenderGuard(const RenderGuard&) = delete;
    RenderGuard& operator=(const RenderGuard&) = delete;

private:
    bool* drawing;
};

} // namespace

KNTilePackageComposition::KNTilePackageComposition(KNTilePackage* package)
    : m_package(package)
    , m_size(-1, -1)
{
}

KNTilePackageComposition::~KNTilePackageComposition()
{
    clearLayers();
}

// Settings are stored as written, so their mistakes show up only when drawing. A layer number is
// checked at once: a missing or unreadable one reads as 0 and is refused.
bool KNTilePackageComposition::parseLine(const QStringList& line)
{
    if (line.value(0).toLower() != QLatin1String("layer")) {
        m_settingLines.append(line);
        return true;
    }

    const int number = line.value(1).toInt();
    if (number < 1)
        return setError(KNLogger::RC_PLAIN_ERROR,
                        tr("layer, invalid layer value. Must > 0, value is : ") + QString::number(number));

    // The condition is kept apart from the layer's lines because renderLayers must judge it before
    // the layer is parsed. A later condition for the same layer replaces the earlier one.
    if (line.value(2).toLower() == QLatin1String("display_control_ex")) {
        layer(number, true)->displayCondition = line.value(3);
        return true;
    }
    if (m_guid == QLatin1String("cmp_letter"))
        qDebug().noquote() << QStringLiteral("\tLayer %1, indata = ").arg(number) << line;
    layer(number, true)->addLine(line);
    return true;
}

// Resolves every item, the keyword included, at the time of the call, so a setting may follow a
// value that changed since the last drawing. An unknown keyword is accepted and has no effect.
bool KNTilePackageComposition::applySetting(const QStringList& line)
{
    m_errorCode = 0;
    const KNValueResolver resolver(m_package);
    QStringList values;
    for (const QString& item : line)
        values << resolver.resolveValue(item, QVariant());
    const QString keyword = values.isEmpty() ? QString() : values.takeFirst().toLower();

    if (keyword == QLatin1String("size") || keyword == QLatin1String("cell_size")) {
        if (values.size() != 2)
            return setError(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, QString());
        const QSize size(values.at(0).toInt(), values.at(1).toInt());
        if (keyword == QLatin1String("size"))
            m_size = size;
        else
            m_cellSize = size;
        return true;
    }
    if (keyword == QLatin1String("base_color")) {
        if (values.size() != 3 && values.size() != 4)
            return setError(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, QString());
        // Three values give an opaque colour: "base_color 10 20 30" gets an alpha of 255.
        const int alpha = values.size() == 4 ? values.at(3).toInt() : 255;
        m_baseColor = QColor(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), alpha);
        return true;
    }
    return true;
}

bool KNTilePackageComposition::applySettings()
{
    for (const QStringList& line : std::as_const(m_settingLines)) {
        if (!applySetting(line)) {
            // The line is recorded as written, not as resolved. The settings before it stay
            // applied, and render goes on with them.
            drawFailures.append({m_errorCode, m_errorText, line});
            return false;
        }
    }
    return true;
}

// The composition owns the layers it creates here; the pointers hold until clearLayers or the
// destructor runs.
KNTilePackageCompositionLayer* KNTilePackageComposition::layer(int number, bool create)
{
    KNTilePackageCompositionLayer* found = m_layers.value(number, nullptr);
    if (found || !create)
        return found;
    found = new KNTilePackageCompositionLayer(this);
    found->number = number;
    m_layers.insert(number, found);
    return found;
}

// Two answers must be told apart: (-1, -1) means that the line names no bitmap that can be found,
// (0, 0) that the bitmap is there but has no picture.
QSize KNTilePackageComposition::layerSize(KNTilePackageCompositionLayer* layer, const QStringList& line)
{
    Q_UNUSED(layer)
    const KNValueResolver resolver(m_package);
    QStringList items;
    for (const QString& item : line)
        items << resolver.resolveValue(item, QVariant());
    if (!m_package || items.value(0).toLower() != QLatin1String("layer")
        || items.value(2).toLower() != QLatin1String("bitmap"))
        return QSize(-1, -1);
    const KNTilePackageBitmap* found = m_package->resolveBitmap(items.value(3), true, m_package->information());
    if (!found)
        return QSize(-1, -1);
    if (!found->pixmap() || found->pixmap()->isNull())
        return QSize(0, 0);
    return found->pixmap()->size();
}

// The first bitmap line decides, going by layer number and then by line order. An answer of (0, 0)
// counts as well and ends the search, and render then draws nothing.
QSize KNTilePackageComposition::computeSize()
{
    // Resolving a reference may draw another composition; work on a snapshot of the layers.
    const QList<KNTilePackageCompositionLayer*> ordered = m_layers.values();
    for (KNTilePackageCompositionLayer* each : ordered) {
        for (const QStringList& line : std::as_const(each->lines)) {
            const QSize answer = layerSize(each, line);
            if (answer != QSize(-1, -1))
                return answer;
        }
    }
    return QSize(-1, -1);
}

void KNTilePackageComposition::render(QPixmap* target)
{
    if (drawing) {
        logger()->error(tr("Composition \"%1\" refers to itself: its drawing stops there.").arg(m_guid));
        return;
    }
    // The flag above stops a composition that comes back to itself; this stops a long chain of
    // different ones. With 16 already drawing, the next is refused.
    if (renderDepth >= kMaximumRenderDepth) {
        logger()->error(tr("Composition \"%1\" is nested in more than %n compositions: it is not drawn.", nullptr,
                           kMaximumRenderDepth)
                            .arg(m_guid));
        return;
    }
    const RenderGuard guard(&drawing);
    // Cleared only after the two refusals: a reference back to this composition arrives while it
    // is drawing, and must not wipe the failures recorded so far.
    drawFailures.clear();

    applySettings();
    // A computed size is stored like one that was set, so later drawings use it without searching
    // the layers again.
    if (!m_size.isValid())
        m_size = computeSize();
    if (m_size.width() == 0 || m_size.height() == 0)
        return;
    // A refused size empties the target, whereas a size of 0 just above leaves it untouched.
    if (!KNUtils::checkPictureSize(m_size, tr("The picture of composition \"%1\"").arg(m_guid))) {
        *target = QPixmap();
        return;
    }

    // The format has an alpha channel, which the transparent default of the base colour needs.
    QImage image(m_size, QImage::Format_ARGB32);
    image.fill(m_baseColor);
    *target = QPixmap::fromImage(std::move(image));
    if (target->isNull())
        return;

    KNCountingPainter painter(target);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::LosslessImageRendering | QPainter::VerticalSubpixelPositioning
                           | QPainter::TextAntialiasing | QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderLayers(&painter, target);
    // Painting has to be finished before the picture is read for saving.
    painter.end();

    if (!m_savePath.isEmpty())
        savePicture(*target);
}

void KNTilePackageComposition::renderLayers(KNCountingPainter* painter, QPixmap* target)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const KNValueResolver resolver(m_package);
    // A layer_copy header may add layers while the layers are drawn.
    const QList<KNTilePackageCompositionLayer*> ordered = m_layers.values();
    for (KNTilePackageCompositionLayer* each : ordered) {
        // A condition that resolves to 0 or less skips the layer entirely, so its defines do not
        // reach the package either.
        if (!each->displayCondition.isEmpty() && resolver.resolveInt(each->displayCondition, QVariant()) <= 0)
            continue;
        // The defines go first, because the layer's own lines may refer to them. The result of
        // parse is not needed here: a layer whose type was set before the failing line is still
        // drawn, and one still blank is skipped.
        each->evaluateDefines();
        each->parse();
        if (each->type == KNTilePackageCompositionLayer::layer_type_blank)
            continue;
        // Keeps what a layer changes on the painter, such as a clip or a transform, from reaching
        // the next layer.
        painter->save();
        each->render(painter, target);
        painter->restore();
    }
}

// Requires a package. The new picture is handed over to it whatever render made of it, even when
// it stayed null.
KNTilePackageBitmap* KNTilePackageComposition::renderAsBitmap(const QString& bitmapName)
{
    auto* picture = new QPixmap;
    render(picture);
    return m_package->setInternalBitmap(bitmapName.isEmpty() ? m_guid : bitmapName, picture);
}

// Draws only when the pass has a condition and that condition resolves to more than 0. The result
// goes into the package under the guid.
bool KNTilePackageComposition::updateForReport(int pass)
{
    if (!m_reportUpdates.contains(pass))
        return false;
    if (KNValueResolver(m_package).resolveInt(m_reportUpdates.value(pass), QVariant()) <= 0)
        return false;
    return renderAsBitmap(QString()) != nullptr;
}

bool KNTilePackageComposition::isValid() const
{
    return true;
}

// The text is replaced even by an empty one, so a message never outlives the error it belonged to.
bool KNTilePackageComposition::setError(int code, const QString& text)
{
    m_errorText = text;
    m_errorCode = code;
    return false;
}

// Deletes the layers but keeps the setting lines. It must not run during a drawing, which walks a
// list of these same pointers.
void KNTilePackageComposition::clearLayers()
{
    qDeleteAll(m_layers);
    m_layers.clear();
    m_errorCode = 0;
    m_errorText.clear();
}

// Keyword methods report either on the layer or on the composition. The layer's code is set to 0
// before each keyword is applied, so a 0 here means that the error was left on the composition.
bool KNTilePackageComposition::recordFailure(const QStringList& line, const KNTilePackageCompositionLayer* layer)
{
    if (layer->errorCode != 0)
        drawFailures.append({layer->errorCode, layer->errorText, line});
    else
        drawFailures.append({m_errorCode, m_errorText, line});
    return false;
}

QList<KNTilePackageComposition::Failure> KNTilePackageComposition::failures() const
{
    return drawFailures;
}

void KNTilePackageComposition::savePicture(const QPixmap& picture)
{
    const KNValueResolver resolver(m_package);
    QString name;
    // The resolved tokens are joined without a separator, so slashes and the suffix must be part
    // of the tokens.
    for (const QString& token : std::as_const(m_savePath))
        name += resolver.resolveString(token, QVariant());

    // The package chooses the name: only a file inside the developer folder may be written.
    const QString folder = KNPlatform::developerDir();
    // This reason stands for the case without a folder, in which safeJoin is not called.
    QString reason = tr("there is no developer folder");
    const QString path = folder.isEmpty() ? QString() : KNPlatform::safeJoin(folder, name, &reason);
    if (path.isEmpty()) {
        logger()->error(tr("The picture of composition \"%1\" is not saved to \"%2\": %3.").arg(m_guid, name, reason));
        return;
    }

    // The name's suffix chooses the picture format; a name without one fails.
    if (!KNSafeSave::savePicture(path, picture.toImage(), nullptr, -1, &reason))
        logger()->error(
            tr("The picture of composition \"%1\" cannot be saved to \"%2\": %3.").arg(m_guid, path, reason));
}

KNTilePackage* KNTilePackageComposition::package() const
{
    return m_package;
}

QString KNTilePackageComposition::guid() const
{
    return m_guid;
}

QString KNTilePackageComposition::name() const
{
    return m_guid;
}

void KNTilePackageComposition::setName(const QString& guid)
{
    m_guid = guid;
}

int KNTilePackageComposition::errorCode() const
{
    return m_errorCode;
}

QString KNTilePackageComposition::errorText() const
{
    return m_errorText;
}

bool KNTilePackageComposition::isDynamic() const
{
    return dynamic;
}

void KNTilePackageComposition::setDynamic(bool value)
{
    dynamic = value;
}

QStringList KNTilePackageComposition::savePath() const
{
    return m_savePath;
}

void KNTilePackageComposition::setSavePath(const QStringList& tokens)
{
    m_savePath = tokens;
}

QMap<int, QString> KNTilePackageComposition::reportUpdates() const
{
    return m_reportUpdates;
}

// One condition per pass: a second one for the same pass replaces the first.
void KNTilePackageComposition::setReportUpdate(int pass, const QString& condition)
{
    m_reportUpdates.insert(pass, condition);
}

QSize KNTilePackageComposition::size() const
{
    return m_size;
}

QSize KNTilePackageComposition::cellSize() const
{
    return m_cellSize;
}

QColor KNTilePackageComposition::baseColor() const
{
    return m_baseColor;
}

QList<QStringList> KNTilePackageComposition::settingLines() const
{
    return m_settingLines;
}

// The map is a copy, but its layers still belong to the composition.
QMap<int, KNTilePackageCompositionLayer*> KNTilePackageComposition::layers() const
{
    return m_layers;
}
