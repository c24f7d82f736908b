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

#include <algorithm>
#include <cmath>
#include <vector>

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

// The script's conversion of a number to a 32-bit integer: truncated, taken modulo 2^32, and
// 0 for what is not finite.
int toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double whole = std::fmod(std::trunc(value), 4294967296.0);
    const double positive = whole < 0 ? whole + 4294967296.0 : whole;
    return static_cast<int>(static_cast<quint32>(positive));
}

// A recursive-descent reading of decimal numbers, + - * / %, unary signs, parentheses and
// blanks, computing in doubles in the script's order so that every result is the engine's.
// The script reads the same characters otherwise in a few places: comments ("//", "/*"), a
// regular expression where an operand starts with '/', "++", "--", "**" and legacy octal
// numbers with a leading zero. Those, and any other character, leave the text to the engine.
// Within this alphabet, any text the grammar refuses is a syntax error or a call of a
// number, which the engine answers with an error object whose integer value is 0.
class ArithmeticReader
{
public:
    enum Outcome { Evaluated, Refused, ForEngine };

    explicit ArithmeticReader(QStringView text)
        : text(text)
    {
    }

    Outcome read(double* value)
    {
        if (!scan())
            return ForEngine;
        const bool read = expression(value) && at == tokens.size();
        if (engineNeeded)
            return ForEngine;
        return read ? Evaluated : Refused;
    }

private:
    struct Token
    {
        char symbol; // '0' for a number
        double number;
    };

    bool scan()
    {
        // Numbers of up to 15 digits are exact in a double whichever way they are read.
        const int kExactDigits = 15;
        for (qsizetype i = 0; i < text.size();) {
            const char16_t ch = text.at(i).unicode();
            if (ch == ' ' || ch == '\t') {
                ++i;
                continue;
            }
            if (ch >= '0' && ch <= '9') {
                qsizetype end = i;
                double number = 0;
                while (end < text.size() && text.at(end).unicode() >= '0' && text.at(end).unicode() <= '9') {
                    number = number * 10 + (text.at(end).unicode() - '0');
                    ++end;
                }
                if (end - i > kExactDigits || (ch == '0' && end - i > 1))
                    return false;
                tokens.push_back({'0', number});
                i = end;
                continue;
            }
            const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
            switch (ch) {
            case '+': case '-': case '*':
                if (next == ch)
                    return false;
                break;
            case '/':
                if (next == '/' || next == '*')
                    return false;
                break;
            case '%': case '(': case ')':
                break;
            default:
                return false;
            }
            tokens.push_back({char(ch), 0});
            ++i;
        }
        return true;
    }

    char peek() const
    {
        return at < tokens.size() ? tokens[at].symbol : '\0';
    }

    bool expression(double* value)
    {
        if (!term(value))
            return false;
        while (peek() == '+' || peek() == '-') {
            const char op = tokens[at++].symbol;
            double right = 0;
            if (!term(&right))
                return false;
            *value = op == '+' ? *value + right : *value - right;
        }
        return true;
    }

    bool term(double* value)
    {
        if (!unary(value))
            return false;
        while (peek() == '*' || peek() == '/' || peek() == '%') {
            const char op = tokens[at++].symbol;
            double right = 0;
            if (!unary(&right))
                return false;
            if (op == '*')
                *value *= right;
            else if (op == '/')
                *value /= right;
            else
                *value = std::fmod(*value, right);
        }
        return true;
    }

    // Signs are counted rather than recursed into: a text may carry thousands of them.
    bool unary(double* value)
    {
        bool negate = false;
        while (peek() == '+' || peek() == '-')
            negate ^= tokens[at++].symbol == '-';
        if (!primary(value))
            return false;
        if (negate)
            *value = -*value;
        return true;
    }

    bool primary(double* value)
    {
        const char symbol = peek();
        if (symbol == '0') {
            *value = tokens[at++].number;
            return true;
        }
        if (symbol == '(') {
            ++at;
            if (!expression(value) || peek() != ')')
                return false;
            ++at;
            return true;
        }
        // Where an operand is due, a slash opens a regular expression.
        if (symbol == '/')
            engineNeeded = true;
        return false;
    }

    QStringView text;
    std::vector<Token> tokens;
    size_t at = 0;
    bool engineNeeded = false;
};

// One engine serves what the reader leaves to it; it goes with the application object. A
// checked text is plain arithmetic, so its value can be remembered: packages and pictures
// resolve the same expressions again and again, and compiling one costs far more than looking
// it up.
int runExpression(const QString& program)
{
    double computed = 0;
    switch (ArithmeticReader(program).read(&computed)) {
    case ArithmeticReader::Evaluated: return toInt32(computed);
    case ArithmeticReader::Refused: return 0;
    case ArithmeticReader::ForEngine: break;
    }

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

// A line break may end what '.' matches; texts with one go through the expressions.
bool hasLineBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
    });
}

// The first reference opened by the sign: from the first sign that a ';' follows to that ';'.
// The same span as the lazy expression "sign.*;" on a text without line breaks.
bool findReference(const QString& text, QChar sign, qsizetype* start, qsizetype* length)
{
    const qsizetype open = text.indexOf(sign);
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char(';'), open + 1);
    if (close < 0)
        return false;
    *start = open;
    *length = close - open + 1;
    return true;
}

// False when the references never ran out (a value that brings its own reference back).
bool substituteReferences(QString& text, KNTilePackage* package, const QVariant& context)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("#.*;"), QRegularExpression::InvertedGreedinessOption),
        QRegularExpression(QStringLiteral("%.*;"), QRegularExpression::InvertedGreedinessOption),
        QRegularExpression(QStringLiteral("&.*;"), QRegularExpression::InvertedGreedinessOption),
    };
    static const QChar signs[] = {QLatin1Char('#'), QLatin1Char('%'), QLatin1Char('&')};
    if (!text.contains(QLatin1Char(';')))
        return true;
    const KNValueResolver resolver(package);
    for (int kind = 0; kind < 3; ++kind) {
        for (int count = 0;; ++count) {
            qsizetype start = 0;
            qsizetype length = 0;
            if (hasLineBreak(text)) {
                const QRegularExpressionMatch match = patterns[kind].match(text);
                if (!match.hasMatch())
                    break;
                start = match.capturedStart();
                length = match.capturedLength();
            } else if (!findReference(text, signs[kind], &start, &length)) {
                break;
            }
            if (count == kMaximumReplacements || text.size() > kMaximumSubstitutedLength)
                return false;
            const QString reference = text.mid(start, length - 1);
            text.replace(start, length, resolver.resolveString(reference, context));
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
