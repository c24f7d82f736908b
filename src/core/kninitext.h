#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSettings>

// The text of an ini file exactly as QSettings writes it in its ini format for a fresh file
// (no key read from an older one): groups and keys in QSettings' order, values in its
// encoding. Files written from this text read back through QSettings::IniFormat to the same
// values, as far as its format holds them (a lone surrogate in a text does not survive), and
// readsBackAs() checks that they do.
namespace KNIniText {

// Whole keys ("Group/key") with their values, in key order.
using Values = QList<QPair<QString, QVariant>>;

// The text of a fresh file holding values.
QByteArray text(const Values& values);

// Whether text, read by QSettings' own ini reader, holds exactly values: the same keys, each
// with the same value (numbers and lists as their text, pictures by their pixels). QSettings
// reads files only: the text goes to a scratch copy beside path, written without a sync and
// removed afterwards. On false, difference says what failed for the log: the first key that
// differs, or that the copy could not be written or read; systemReason then receives the
// system's reason when there is one (a full disk), and stays empty when the text differs.
bool readsBackAs(const QByteArray& text, const Values& values, const QString& path, QString* difference,
                 QString* systemReason);

// Collects the values of a fresh file for a writer that saves the text itself. Its settings
// object keeps the values in memory and writes no file; the many lines of a long group can
// skip it and go to add(), since QSettings slows down at thousands of keys. The text is the
// one QSettings would write for all of them.
class Collector
{
public:
    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    QSettings& settings() { return m_settings; }

    // The collector behind a settings object, or null for any other settings object. Collectors
    // may end in any order and on any thread: each is found from its start to its end only.
    static Collector* of(const QSettings& settings);

    // A value under its whole key ("Group/key"), stored as setValue() at the top level stores
    // it: doubled, leading and trailing separators are dropped ("a//b" is "a/b"), and a key of
    // separators alone is refused with a warning.
    void add(QString key, QVariant value);

    // The values collected, as the settings object and add() left them; groups left open on
    // the settings object are closed first, so each key keeps its own group. It empties the
    // collector.
    Values take();

    // The file's text of the values collected: text(take()).
    QByteArray text();

private:
    QSettings m_settings;
    Values m_added;
};

} // namespace KNIniText
