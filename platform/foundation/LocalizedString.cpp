/*
 * Looks up display text by key in tables merged from the registered folders, loading a table on
 * its first request and keeping the result. One process-wide registry holds the folders and the
 * cache, and the public functions take its mutex before touching either. Adding a new folder
 * empties the cache, so the next lookup reads the files again with that folder included.
 */
#include "LocalizedString.h"

#include "PropertyList.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVariantMap>
#include <QtDebug>

namespace {

struct Registry {
    QMutex mutex;
    QStringList folders;
    QHash<QString, QVariantMap> tables;  // missing and broken tables are cached as empty
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// A file that can't be opened, is too large or fails to parse is logged and skipped, so the same
// table in the other folders still counts.
QVariantMap loadTable(const QStringList &folders, const QString &table)
{
    QVariantMap merged;
    for (const QString &folder : folders) {
        QFile file(folder + QLatin1Char('/') + table + QStringLiteral(".strings"));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("strings table %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
            continue;
        }
        if (file.size() > PropertyList::MaxInputBytes) {
            qWarning("strings table %s is too large", qPrintable(file.fileName()));
            continue;
        }
        PropertyList::Error error;
        const QVariantMap entries = PropertyList::readStringsTable(file.readAll(), &error);
        if (error.isError()) {
            qWarning("strings table %s: %s", qPrintable(file.fileName()), qPrintable(error.toString()));
            continue;
        }
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            if (!merged.contains(it.key()))
                merged.insert(it.key(), it.value());
    }
    return merged;
}

}  // namespace

QString LocalizedString(const QString &key, const QString &table)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.tables.constFind(table);
    // The load runs with the mutex held, so two threads asking for the same table don't both read
    // it; other lookups wait meanwhile.
    if (it == r.tables.constEnd())
        it = r.tables.insert(table, loadTable(r.folders, table));
    const auto entry = it->constFind(key);
    // A value that isn't a QString is treated like a missing key.
    if (entry == it->constEnd() || entry->metaType().id() != QMetaType::QString)
        return key;
    return entry->toString();
}

namespace StringsTables {

void addSearchFolder(const QString &folder)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.folders.contains(folder))
        return;
    r.folders.append(folder);
    // A table cached before may have gained entries from the new folder.
    r.tables.clear();
}

QStringList searchFolders()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // The copy is made before the lock is released, so later additions don't affect the caller's
    // list.
    return r.folders;
}

void clearCache()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.tables.clear();
}

void reset()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.tables.clear();
    r.folders.clear();
}

}  // namespace StringsTables
