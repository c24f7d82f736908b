/*
 * Builds log lines that carry a kind prefix, hands them to KNLogManager, and later reads the file
 * back by finding the same prefixes. report() turns a code into a kind, a tag and a message, then
 * goes through error(), warning() or information() to writeKind(), which first prints the block
 * header if it is still due. setBlock() only prepares that header, so a block without such lines
 * leaves no trace in the log. Writing and reading share the stamp's width and the exact prefix
 * texts; they have to change together.
 */
#include "knlogger.h"

#include "knlogmanager.h"
#include "kntilepackagesettings.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class Kind { None, Error, Warning, Information };

struct CodedMessage
{
    Kind kind;
    const char* tag;
    const char* message;
};

// The messages come back untranslated; report() translates them when it builds the line. A code
// without a case gets Kind::None, for which report() writes no message line, though it may still
// log the source line.
CodedMessage codedMessage(int code)
{
    switch (code) {
    case KNLogger::RC_UNKNOWN_ERROR: return {Kind::Error, "[E0000]", QT_TRANSLATE_NOOP("QObject", "Unknown error")};
    case KNLogger::RC_PARAMETERS_COUNT_MISMATCH: return {Kind::Error, "[E0030]", QT_TRANSLATE_NOOP("QObject", "Parameters count mismatch.")};
    case KNLogger::RC_DUPLICATE_GUID: return {Kind::Error, "[E0031]", QT_TRANSLATE_NOOP("QObject", "Duplicate GUID.")};
    case KNLogger::RC_GUID_EMPTY: return {Kind::Error, "[E0032]", QT_TRANSLATE_NOOP("QObject", "GUID is empty.")};
    case KNLogger::RC_OUT_OF_RANGE: return {Kind::Error, "[E0033]", QT_TRANSLATE_NOOP("QObject", "Out of range.")};
    case KNLogger::RC_CRITICAL_KEY_NOT_FOUND: return {Kind::Error, "[E0034]", QT_TRANSLATE_NOOP("QObject", "Critical key not found.")};
    case KNLogger::RC_INVALID_ARGUMENT: return {Kind::Error, "[E0035]", QT_TRANSLATE_NOOP("QObject", "Invalid argument.")};
    case KNLogger::RC_CANNOT_LOAD_RESSOURCE: return {Kind::Error, "[E0036]", QT_TRANSLATE_NOOP("QObject", "Cannot load ressource.")};
    case KNLogger::RC_RESSOURCE_NULL: return {Kind::Error, "[E0037]", QT_TRANSLATE_NOOP("QObject", "Ressource is NULL.")};
    case KNLogger::RC_GUID_NOT_FOUND: return {Kind::Error, "[E0032]", QT_TRANSLATE_NOOP("QObject", "GUID not found.")};
    case KNLogger::RC_CANNOT_FINALIZE: return {Kind::Error, "[E0038]", QT_TRANSLATE_NOOP("QObject", "Cannot finalize.")};
    case KNLogger::RC_VALUE_NULL: return {Kind::Error, "[E0038]", QT_TRANSLATE_NOOP("QObject", "Value is NULL.")};
    case KNLogger::RC_PTR_DIFFERENT: return {Kind::Error, "[E0039]", QT_TRANSLATE_NOOP("QObject", "Ptr are differents.")};
    case KNLogger::RC_VITAL_DATA_NOT_FOUND: return {Kind::Error, "[E0040]", QT_TRANSLATE_NOOP("QObject", "Vital data not found.")};
    // With tag and message both empty, the caller's text is all that the line says.
    case KNLogger::RC_PLAIN_ERROR: return {Kind::Error, "", ""};
    case KNLogger::RC_CANNOT_CREATE_FILE: return {Kind::Error, "[E0041]", QT_TRANSLATE_NOOP("QObject", "Cannot create file.")};
    case KNLogger::RC_DATABASE_NOT_FOUND: return {Kind::Error, "[E0042]", QT_TRANSLATE_NOOP("QObject", "Database not found.")};
    case KNLogger::RC_UNKNOWN_KEY: return {Kind::Warning, "[W0001]", QT_TRANSLATE_NOOP("QObject", "Unknown key.")};
    case KNLogger::RC_INVALID_ARGUMENT_WARNING: return {Kind::Warning, "[W0002]", QT_TRANSLATE_NOOP("QObject", "Invalid Argument.")};
    case KNLogger::RC_VALUE_OUT_OF_RANGE: return {Kind::Warning, "[W0003]", QT_TRANSLATE_NOOP("QObject", "Value out of range.")};
    case KNLogger::RC_GUID_NOT_FOUND_WARNING: return {Kind::Warning, "[W0004]", QT_TRANSLATE_NOOP("QObject", "Guid not found.")};
    case KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING: return {Kind::Warning, "[W0005]", QT_TRANSLATE_NOOP("QObject", "Parameters count mismatch.")};
    case KNLogger::RC_UNKNOWN_PARAMETER: return {Kind::Warning, "[W0006]", QT_TRANSLATE_NOOP("QObject", "Unknown parameter.")};
    case KNLogger::RC_PARAMETERS_MISMATCH: return {Kind::Warning, "[W0007]", QT_TRANSLATE_NOOP("QObject", "Parameters mismatch.")};
    case KNLogger::RC_DUPLICATE_VALUE: return {Kind::Warning, "[W0008]", QT_TRANSLATE_NOOP("QObject", "Duplicate value.")};
    case KNLogger::RC_DUPLICATE_GUID_WARNING: return {Kind::Warning, "[W0009]", QT_TRANSLATE_NOOP("QObject", "Duplicate GUID.")};
    case KNLogger::RC_FORMULA_ERROR: return {Kind::Warning, "[W0010]", QT_TRANSLATE_NOOP("QObject", "Error in formulae.")};
    case KNLogger::RC_VALUE_NOT_FOUND: return {Kind::Warning, "[W0011]", QT_TRANSLATE_NOOP("QObject", "Value not found.")};
    case KNLogger::RC_INVALID_CONSTANT: return {Kind::Warning, "[W0012]", QT_TRANSLATE_NOOP("QObject", "Invalid constant.")};
    case KNLogger::RC_DEFINE_NOT_FOUND: return {Kind::Warning, "[W0013]", QT_TRANSLATE_NOOP("QObject", "Define not found.")};
    case KNLogger::RC_DEFINE_TAG_ONLY: return {Kind::Warning, "[W0013]", ""};
    case KNLogger::RC_RESSOURCE_NULL_WARNING: return {Kind::Warning, "[W0014]", "Ressource is NULL"};
    case KNLogger::RC_INFORMATION: return {Kind::Information, "", ""};
    default: return {Kind::None, "", ""};
    }
}

// Has to equal the width of the stamp that KNLogManager::log() puts before the text: "[09:05:03] "
// is 11 characters, the trailing space included.
const int kStampLength = 11; // "[hh:mm:ss] "

} // namespace

// Goes straight to the manager, so a plain line never brings out a block header that is due.
bool KNLogger::log(const QString& text, bool ret)
{
    return KNLogManager::instance()->log(text, ret);
}

bool KNLogger::writeKind(const QString& kind, const QString& text, bool ret)
{
    // Both strings start empty, so nothing is printed before the first setBlock(). Afterwards they
    // differ until the header is out, which puts it above the first error, warning or information
    // of the block.
    if (blockLine != printedBlockLine)
        printBlockHeader();
    return KNLogManager::instance()->log(kind + text, ret);
}

bool KNLogger::error(const QString& text, bool ret)
{
    return writeKind(QStringLiteral("\tError : "), text, ret);
}

bool KNLogger::warning(const QString& text, bool ret)
{
    return writeKind(QStringLiteral("\tWarning : "), text, ret);
}

bool KNLogger::information(const QString& text, bool ret)
{
    return writeKind(QStringLiteral("\tInformation : "), text, ret);
}

void KNLogger::printBlockHeader()
{
    // Prints without asking whether the header is already in the log; writeKind() makes that
    // check. Remembering the line keeps the next message from printing it again.
    KNLogManager::instance()->log(blockLine);
    printedBlockLine = blockLine;
}

void KNLogger::setBlock(const QString& label, const QStringList& location, bool reprint)
{
    // Forgetting the printed header makes the next message print it again, even when the block has
    // not changed.
    if (reprint)
        printedBlockLine.clear();
    else if (label == blockLabel && location == blockLocation && !blockLine.isEmpty())
        return;
    blockLabel = label;
    blockLocation = location;
    blockLine = QStringLiteral("In block ") + label;
    if (!location.isEmpty()) {
        // For label "A" and location {"b.ini", "12"} the header is "In block A -  location :
        // b.ini, ln : 12". An empty second entry leaves out the line part.
        blockLine += QStringLiteral(" -  location : ") + location.first();
        if (location.size() > 1 && !location.at(1).isEmpty())
            blockLine += QStringLiteral(", ln : ") + location.at(1);
    }
}

bool KNLogger::report(int code, const QString& text, KNTilePackageSettings* group, bool ret)
{
    // Only what follows the first '@' is shown, while the whole text still goes to
    // findSourceLine() below. With RC_UNKNOWN_KEY, "Width@Width=3" gives "[W0001] Width=3 -
    // Unknown key." when no translation is installed. Without an '@' the text is shown in full.
    const int at = text.indexOf(QLatin1Char('@'));
    const QString detail = at >= 0 ? text.mid(at + 1) : text;
    const QString middle = text.isEmpty() ? QString() : QStringLiteral(" ") + detail + QStringLiteral(" - ");

    const CodedMessage coded = codedMessage(code);
    QString message;
    // This message is not marked for translation in the table, so it is used as it stands.
    if (code == RC_RESSOURCE_NULL_WARNING)
        message = QString::fromLatin1(coded.message);
    else if (*coded.message)
        message = QObject::tr(coded.message);
    const QString line = QString::fromLatin1(coded.tag) + middle + message;

    switch (coded.kind) {
    case Kind::Error: error(line); break;
    case Kind::Warning: warning(line); break;
    case Kind::Information: information(line); break;
    case Kind::None: break;
    }

    if (group && group->sourceLineIndex()) {
        // A group that the converter did not write may lack the file name or header line.
        const QStringList location = group->value(QStringLiteral("file_location")).toStringList();
        if (location.size() >= 2) {
            bool numeric = false;
            const int headerLine = location.at(1).toInt(&numeric);
            if (numeric) {
                // A line number of 0 in the result means that no source line was found, and
                // nothing more is logged.
                const KNSourceLine source = findSourceLine(*group->sourceLineIndex(), location.at(0), headerLine, text);
                // The raw text is joined on after the arg() calls, so a "%1" inside it stays as
                // written. Since log() adds no kind, readLog() counts this line among the others.
                if (source.line != 0)
                    log(QStringLiteral("\t%1, ln %2: \"").arg(location.at(0)).arg(source.line) + source.rawText
                        + QStringLiteral("\""));
            }
        }
    }
    // Whether the lines could be written plays no part in the result. With the default of false, a
    // caller can report a failure and return it in one statement.
    return ret;
}

qint64 KNLogger::logEnd()
{
    // Counts bytes, as seek() expects, and is 0 while the file does not exist.
    return QFileInfo(KNLogManager::instance()->fileName()).size();
}

QString KNLogger::firstErrorSince(qint64 mark)
{
    QFile file(KNLogManager::instance()->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A mark beyond the end means that the log has shrunk since, and reading stays at the start. A
    // mark equal to the size moves to the end, so no line is found.
    if (mark <= file.size())
        file.seek(mark);
    const QLatin1String errorKind("\tError : ");
    while (!file.atEnd()) {
        // "[12:34:56] \tError : boom\r\n" becomes "\tError : boom\r\n" here and "boom" below,
        // where trimmed() also takes off the line end. Only the first physical line of a longer
        // error text is returned.
        const QString rest = QString::fromUtf8(file.readLine()).mid(kStampLength);
        if (rest.startsWith(errorKind))
            return rest.mid(errorKind.size()).trimmed();
    }
    return QString();
}

// A log that cannot be opened gives zero counts and empty html.
KNLogSummary KNLogger::readLog(bool newestFirst) const
{
    KNLogSummary summary;
    QFile file(KNLogManager::instance()->fileName());
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            // Escaping comes before the font tags are added, or they would be escaped as well. The
            // stamp and the kind prefixes hold no character that escaping changes, so the cut at
            // kStampLength still fits.
            QString line = QString::fromUtf8(file.readLine()).toHtmlEscaped();
            const QString rest = line.mid(kStampLength);
            if (rest.startsWith(QLatin1String("\tWarning : "))) {
                ++summary.warnings;
                line.replace(QLatin1String("\tWarning :"), QLatin1String("\t<b>Warning :</b>"));
                line = QStringLiteral("<font color=\"#FF7F27\">") + line + QStringLiteral("</font>");
            } else if (rest.startsWith(QLatin1String("\tError : "))) {
                ++summary.errors;
                // The first 10 characters are the stamp without its space, such as "[12:34:56]";
                // they are coloured but stay outside the bold part.
                line = QStringLiteral("<font color=\"#ff0000\">") + line.left(10) + QStringLiteral("<b>") + line.mid(10)
                    + QStringLiteral("</b></font>");
            } else if (rest.startsWith(QLatin1String("\tInformation : "))) {
                ++summary.informations;
                line.replace(QLatin1String("\tInformation :"), QLatin1String("\t<b>Information :</b>"));
                line = QStringLiteral("<font color=\"#00A2E8\">") + line + QStringLiteral("</font>");
            } else {
                // Block headers, source lines and the further physical lines of a message that
                // holds line breaks all end up here.
                ++summary.otherLines;
            }
            if (newestFirst)
                summary.html = line + QStringLiteral("<br>") + summary.html;
            else
                summary.html += QStringLiteral("<br>") + line;
        }
    }
    // Tabs are replaced only after the loop, because the prefix tests above need them.
    summary.html.replace(QLatin1Char('\t'), QString(QStringLiteral("&nbsp;")).repeated(8));
    if (!summary.html.isEmpty())
        summary.html.prepend(QStringLiteral("<font size=\"+2\">"));
    return summary;
}
