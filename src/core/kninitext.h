#pragma once

#include <QByteArray>
#include <QSettings>

// The text of an ini file exactly as QSettings writes it in its ini format, built from the
// settings' finished key map: groups and keys in QSettings' order, values in its encoding.
// Files written from this text read back through QSettings::IniFormat to the same values.
namespace KNIniText {

// The whole file for a fresh map (no key read from an older file), as QSettings would
// write it on this system.
QByteArray fromMap(const QSettings::SettingsMap& map);

// A QSettings format that keeps the text it is handed instead of writing it: the settings
// object only collects the values, and the caller writes the kept text with its own safe
// save. The format declines the write itself, so QSettings::sync() leaves the file as it
// was and reports an access error; takeKept() says whether the text was handed over.
// Reading through it gives no keys, so a settings object on it starts empty.
QSettings::Format keepingFormat();

// Whether the keeping format was handed a text on this thread since the last take, which
// then moves to text (when given). QSettings hands nothing when no value was set.
bool takeKept(QByteArray* text = nullptr);

} // namespace KNIniText
