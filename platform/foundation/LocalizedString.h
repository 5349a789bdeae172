#pragma once
// Strings tables: "<table>.strings" files found in the registered search folders (the program registers
// ":/Albumora/strings" first, the frameworks add their own). Tables are loaded once and cached; when
// several folders hold a table of the same name their entries are merged, the earlier folder winning
// for a key present in both. A table that does not parse is reported once and treated as missing.
// Safe to call from any thread.
#include <QString>
#include <QStringList>

// The localised text of key in table; the key itself when the table or the key is missing.
QString LocalizedString(const QString &key, const QString &table);

namespace StringsTables {
void addSearchFolder(const QString &folder);  // e.g. ":/TessakitGUI/strings"; a folder already added is ignored
QStringList searchFolders();
void clearCache();
// Forgets the search folders and the cache; for tests.
void reset();
}
