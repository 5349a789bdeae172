#pragma once
// Strings tables: "<table>.strings" files found in the registered resource folders (":/Albumora/strings"
// first, then folders the frameworks add). Tables are loaded once and cached.
#include <QString>
#include <QStringList>

// The localised text of key in table; the key itself when the table or the key is missing.
QString LocalizedString(const QString &key, const QString &table);

namespace StringsTables {
void addSearchFolder(const QString &folder);  // e.g. ":/TessakitGUI/strings"
QStringList searchFolders();
void clearCache();
}
