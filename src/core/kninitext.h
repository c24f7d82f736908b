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
// object collects the values, and the caller writes the kept text with its own safe save.
// Reading through it gives no keys, so a settings object on it starts empty.
QSettings::Format keepingFormat();

// The text the keeping format was last handed on this thread; empty until then.
QByteArray takeKept();

} // namespace KNIniText
