#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QColor;

class KNLogger;
class KNTilePackage;
class KNTilePackageSettings;

// Shared by the package section readers: the log block of the open group, and the keys under
// which the source-line index quotes a line.

// The resource manager's logger with its block set to the label and the open group's
// "file_location" (source file and header line).
KNLogger* setReaderBlock(const QString& label, KNTilePackageSettings* group);

// A key as the author wrote it: the converter's "000000012@" numbering of repeatable keys
// removed ("000000012@layer_3" is "layer_3").
QString plainKeyName(const QString& key);

// The key under which the source-line index holds the line of a key of the open group. The
// index names a numbered key by its counter and repeatable prefix only ("000000012@layer"),
// and the counter is unique, so the counter finds it; other keys keep their blanks there.
QString indexedKey(KNTilePackageSettings* group, const QString& key);

// Quotes the source line of a key after a plain error or warning about it.
void quoteSourceLine(KNTilePackageSettings* group, const QString& key);

// A colour of three or four integers (red, green, blue, alpha); alpha is opaque when left out.
// False for another count.
bool readColorItems(const QStringList& items, QColor* color);

// The register members of record readers: makes the record, reads it and keeps it only when
// the reading succeeds (the reader has handed it to its owner then).
template<typename T>
bool registerRecord(KNTilePackage* package, KNTilePackageSettings* group,
                    bool (KNTilePackage::*read)(KNTilePackageSettings*, T*))
{
    std::unique_ptr<T> record(new T);
    if (!(package->*read)(group, record.get()))
        return false;
    record.release();
    return true;
}

// The guid of a record registered under it: empty or already known ends the reading, with the
// word "GUID" as the report's detail.
bool checkNewGuid(KNLogger* log, KNTilePackageSettings* group, const QString& guid, bool known);
