#include "LocalizedString.h"
// Placeholder so the tree links; replaced by the real implementation.
QString LocalizedString(const QString &key, const QString &) { return key; }
namespace StringsTables {
void addSearchFolder(const QString &) {}
QStringList searchFolders() { return {}; }
void clearCache() {}
}
