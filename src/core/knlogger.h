#pragma once

#include <QObject>
#include <QStringList>

class KNTilePackageSettings;

// What a log file held, counted by kind, and the whole file as coloured HTML.
struct KNLogSummary
{
    int errors = 0;
    int warnings = 0;
    int informations = 0;
    int otherLines = 0;
    QString html;
};

// The reporting front end of the log writer: kinds of lines, block headers printed once
// per block, coded messages of the package readers with the offending source line, and
// the reading back of a log file.
class KNLogger : public QObject
{
public:
    enum ReportCode {
        RC_UNKNOWN_ERROR = 0,
        RC_PARAMETERS_COUNT_MISMATCH = 1,
        RC_DUPLICATE_GUID = 2,
        RC_GUID_EMPTY = 3,
        RC_OUT_OF_RANGE = 4,
        RC_CRITICAL_KEY_NOT_FOUND = 5,
        RC_INVALID_ARGUMENT = 6,
        RC_CANNOT_LOAD_RESSOURCE = 7,
        RC_RESSOURCE_NULL = 8,
        RC_GUID_NOT_FOUND = 16,
        RC_CANNOT_FINALIZE = 17,
        RC_VALUE_NULL = 18,
        RC_PTR_DIFFERENT = 19,
        RC_VITAL_DATA_NOT_FOUND = 20,
        RC_PLAIN_ERROR = 21,
        RC_CANNOT_CREATE_FILE = 22,
        RC_DATABASE_NOT_FOUND = 23,
        RC_UNKNOWN_KEY = 1001,
        RC_INVALID_ARGUMENT_WARNING = 1002,
        RC_VALUE_OUT_OF_RANGE = 1003,
        RC_GUID_NOT_FOUND_WARNING = 1004,
        RC_PARAMETERS_COUNT_MISMATCH_WARNING = 1005,
        RC_UNKNOWN_PARAMETER = 1006,
        RC_PARAMETERS_MISMATCH = 1007,
        RC_DUPLICATE_VALUE = 1008,
        RC_DUPLICATE_GUID_WARNING = 1009,
        RC_FORMULA_ERROR = 1010,
        RC_VALUE_NOT_FOUND = 1011,
        RC_INVALID_CONSTANT = 1012,
        RC_DEFINE_NOT_FOUND = 1013,
        RC_DEFINE_TAG_ONLY = 1014,
        RC_RESSOURCE_NULL_WARNING = 1015,
        RC_INFORMATION = 2000
    };

    bool log(const QString& text, bool ret = true);
    bool error(const QString& text, bool ret = true);
    bool warning(const QString& text, bool ret = true);
    bool information(const QString& text, bool ret = true);
    void printBlockHeader();
    void setBlock(const QString& label, const QStringList& location = QStringList(), bool reprint = false);
    bool report(int code, const QString& text, KNTilePackageSettings* group, bool ret = false);
    KNLogSummary readLog(bool newestFirst = false) const;
    // The current log file's length, a mark for firstErrorSince.
    static qint64 logEnd();
    // The text of the first error logged after the mark; "" when there is none. A log
    // emptied since the mark is read from its start.
    static QString firstErrorSince(qint64 mark);

private:
    bool writeKind(const QString& kind, const QString& text, bool ret);

    QString blockLine;
    QString printedBlockLine;
    // What blockLine was built from: a script sets the same block for each of its lines.
    QString blockLabel;
    QStringList blockLocation;
};
