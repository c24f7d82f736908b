#include "knvalueresolver.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackageloop.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>

namespace {

// Package texts are outside data: these caps end self-referencing values and keep every
// expression small enough to evaluate at once.
const int kMaximumDepth = 32;
const int kMaximumReplacements = 1024;
const int kMaximumSubstitutedLength = 65536;
const int kMaximumExpressionLength = 4096;
const int kMaximumNesting = 64;
const int kMaximumDetailLength = 80;
const int kRememberedExpressions = 4096;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

void reportFormulaError(const QString& text)
{
    logger()->report(KNLogger::RC_FORMULA_ERROR, text.left(kMaximumDetailLength), nullptr);
}

// Resolutions call each other (define indexes, expressions, variables); a value that refers
// to itself would recurse forever. Past the depth cap the whole resolution in progress gives
// empty answers, with one warning.
int resolutionDepth = 0;
bool resolutionAborted = false;

class DepthGuard
{
public:
    explicit DepthGuard(const QString& token)
    {
        ++resolutionDepth;
        if (resolutionAborted)
            return;
        if (resolutionDepth > kMaximumDepth) {
            resolutionAborted = true;
            reportFormulaError(token);
            return;
        }
        entered = true;
    }
    ~DepthGuard()
    {
        if (--resolutionDepth == 0)
            resolutionAborted = false;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    bool entered = false;
};

// Digits, operators, parentheses and blanks only: without letters, quotes or brackets a text
// can name nothing and call nothing, so evaluating it cannot run script or loop.
bool isIntegerExpression(const QString& text)
{
    if (text.size() > kMaximumExpressionLength)
        return false;
    int nesting = 0;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '(':
            if (++nesting > kMaximumNesting)
                return false;
            break;
        case ')':
            --nesting;
            break;
        case '+': case '-': case '*': case '/': case '%': case '<': case '>': case '=': case '!':
        case '&': case '|': case '^': case '~': case '?': case ':': case '.': case ' ': case '\t':
            break;
        default:
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

// One engine serves every expression; it goes with the application object. A checked text
// is plain arithmetic, so its value can be remembered: packages and pictures resolve the same
// expressions again and again, and compiling one costs far more than looking it up.
int runExpression(const QString& program)
{
    static QHash<QString, int> known;
    const auto found = known.constFind(program);
    if (found != known.constEnd())
        return *found;

    static QPointer<QJSEngine> shared;
    if (!shared && QCoreApplication::instance())
        shared = new QJSEngine(QCoreApplication::instance());
    int value = 0;
    if (shared) {
        value = shared->evaluate(program).toInt();
    } else {
        QJSEngine engine;
        value = engine.evaluate(program).toInt();
    }
    if (known.size() >= kRememberedExpressions)
        known.clear();
    known.insert(program, value);
    return value;
}

// False when the references never ran out (a value that brings its own reference back).
bool substituteReferences(QString& text, KNTilePackage* package, const QVariant& context)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("#.*;"), QRegularExpression::InvertedGreedinessOption),
        QRegularExpression(QStringLiteral("%.*;"), QRegularExpression::InvertedGreedinessOption),
        QRegularExpression(QStringLiteral("&.*;"), QRegularExpression::InvertedGreedinessOption),
    };
    if (!text.contains(QLatin1Char(';')))
        return true;
    const KNValueResolver resolver(package);
    for (const QRegularExpression& pattern : patterns) {
        for (int count = 0;; ++count) {
            const QRegularExpressionMatch match = pattern.match(text);
            if (!match.hasMatch())
                break;
            if (count == kMaximumReplacements || text.size() > kMaximumSubstitutedLength)
                return false;
            const QString reference = match.captured().chopped(1);
            text.replace(match.capturedStart(), match.capturedLength(), resolver.resolveString(reference, context));
        }
    }
    return true;
}

} // namespace

KNValueResolver::KNValueResolver(KNTilePackage* package)
    : package(package)
{
}

QStringList KNValueResolver::resolveValue(const QString& token, const QVariant& context) const
{
    if (token.startsWith(QLatin1String("{VLM}")) || token.startsWith(QLatin1String("{INTERNAL}")))
        return {token};
    const DepthGuard guard(token);
    if (!guard.entered)
        return {};

    QString working = token;
    if (KNTilePackageLoop* loop = package ? package->currentLoopObject() : nullptr) {
        working = loop->substitute(working);
        if (token.startsWith(QLatin1Char('%'))) {
            const QStringList values = package->datasetValue(loop->dataset(), working.mid(1), loop->page());
            if (!values.isEmpty())
                return values;
        }
    }

    if (working.startsWith(QLatin1Char('{')))
        return {QString::number(evaluateExpression(working, package, QVariant()))};
    if (!package)
        return {working};
    if (working.startsWith(QLatin1Char('&')))
        return package->defineValue(working.mid(1)).toStringList();
    if (working.startsWith(QLatin1Char('#')))
        return {package->hashVariable(working, context)};
    if (working.startsWith(QLatin1Char('%')))
        return package->percentVariable(working).toStringList();
    return {working};
}

QString KNValueResolver::resolveString(const QString& token, const QVariant& context) const
{
    const QStringList values = resolveValue(token, context);
    return values.isEmpty() ? QString() : values.first();
}

int KNValueResolver::resolveInt(const QString& token, const QVariant& context) const
{
    return resolveString(token, context).toInt();
}

QSize KNValueResolver::resolveSize(const QString& width, const QString& height, const QVariant& context) const
{
    const int h = resolveInt(height, context);
    const int w = resolveInt(width, context);
    return QSize(w, h);
}

QRect KNValueResolver::resolveRect(const QString& x, const QString& y, const QString& width, const QString& height,
                                   const QVariant& context) const
{
    const int h = resolveInt(height, context);
    const int w = resolveInt(width, context);
    const int top = resolveInt(y, context);
    const int left = resolveInt(x, context);
    return QRect(left, top, w, h);
}

QPoint KNValueResolver::resolvePoint(const QString& x, const QString& y, const QVariant& context) const
{
    const int top = resolveInt(y, context);
    const int left = resolveInt(x, context);
    return QPoint(left, top);
}

int evaluateExpression(const QString& expression, KNTilePackage* package, const QVariant& context)
{
    QString text = expression;
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    if (text.size() > kMaximumExpressionLength || !substituteReferences(text, package, context)
        || !isIntegerExpression(text)) {
        reportFormulaError(expression);
        return 0;
    }
    if (text.trimmed().isEmpty())
        return 0;
    return runExpression(text);
}

QString substituteVariables(const QString& expression, KNTilePackage* package, const QVariant& context)
{
    QString text = expression;
    if (!substituteReferences(text, package, context))
        reportFormulaError(expression);
    return text;
}

QString bracketArgument(const QString& text)
{
    const QString simplified = text.simplified();
    const int open = simplified.indexOf(QLatin1Char('['));
    if (open < 0 || !simplified.contains(QLatin1Char(']')))
        return QString();
    const QString inner = simplified.mid(open + 1).simplified();
    if (!inner.endsWith(QLatin1Char(']')))
        return QString();
    return inner.left(inner.size() - 1);
}

QStringList splitCommand(const QString& text, const QString& separator)
{
    int depth = 0;
    int stop = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char(':') && depth == 0) {
            stop = i;
            break;
        }
        if (ch == QLatin1Char('['))
            ++depth;
        else if (ch == QLatin1Char(']'))
            --depth;
    }
    if (stop >= 0 && stop == text.size() - 1)
        return {text};
    const QString head = stop < 0 ? text : text.left(stop);
    const QString rest = stop < 0 ? QString() : text.mid(stop + 1);
    if (separator.isEmpty())
        return {head, rest};
    QStringList parts{head};
    parts += rest.split(separator, Qt::SkipEmptyParts);
    return parts;
}
