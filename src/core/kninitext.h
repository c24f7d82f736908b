#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSettings>

// The text of an ini file exactly as QSettings writes it in its ini format for a fresh file
// (no key read from an older one): groups and keys in QSettings' order, values in its
// encoding. Files written from this text read back through QSettings::IniFormat to the same
// values.
namespace KNIniText {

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

    // The collector behind a settings object, or null for any other settings object.
    static Collector* of(const QSettings& settings);

    // A value under its whole key ("Group/key"), as setValue() at the top level stores it.
    void add(QString key, QVariant value);

    // The file's text. It empties the collector.
    QByteArray text();

private:
    QSettings m_settings;
    QList<QPair<QString, QVariant>> m_added;
    Collector* m_outer;
};

} // namespace KNIniText
