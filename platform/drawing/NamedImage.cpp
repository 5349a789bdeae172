/*
 * Turns a bare picture name into an image: the name is checked, then looked up in the cache, then
 * in the program's folder and the registered ones, where the first readable file wins. The outcome
 * is stored, hit or miss. Folders, cache and the names already reported live in one process-wide
 * registry, touched only while its mutex is held. Changing the folder list empties the cache but
 * leaves the reported names.
 */
#include "NamedImage.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

struct Registry
{
    QMutex mutex;
    QStringList frameworkFolders;
    QHash<QString, QImage> cache;  // null images remember misses
    QSet<QString> reportedMissing;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool isPlainName(const QString &name)
{
    // Dots inside a name are fine, so "Knob.v2" passes while "../Knob" does not.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool hasImageExtension(const QString &name)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"),
                                           QStringLiteral("bmp")};
    // Only the text after the last dot counts: "Knob.TIFF" is taken as it stands, while "Knob.v2"
    // becomes "Knob.v2.png" in load().
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

QImage load(const QString &name, const QStringList &folders)
{
    const QString file = hasImageExtension(name) ? name : name + QStringLiteral(".png");
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            continue;
        QImage image(path);
        // A file that exists but cannot be decoded does not end the search; the next folder gets
        // its turn.
        if (!image.isNull())
            return image;
    }
    return {};
}

}  // namespace

QImage NamedImage::image(const QString &name)
{
    if (!isPlainName(name))
        return {};
    Registry &r = registry();
    QStringList folders;
    {
        QMutexLocker lock(&r.mutex);
        const auto cached = r.cache.constFind(name);
        if (cached != r.cache.constEnd())
            return *cached;
        folders = QStringList{programImageFolder()} + r.frameworkFolders;
    }
    // Loaded outside the lock; two threads asking at once load twice and keep one.
    const QImage image = load(name, folders);
    QMutexLocker lock(&r.mutex);
    r.cache.insert(name, image);
    return image;
}

QImage NamedImage::controlImage(const QString &name)
{
    // image() takes the mutex itself, and a QMutex is not recursive, so this call must stay
    // outside the lock below.
    const QImage found = image(name);
    if (!found.isNull())
        return found;
    Registry &r = registry();
    bool first = false;
    {
        QMutexLocker lock(&r.mutex);
        if (!r.reportedMissing.contains(name)) {
            r.reportedMissing.insert(name);
            first = true;
        }
    }
    if (first)
        qWarning("Albumora: the image \"%s\" is missing; its control is drawn plain", qPrintable(name));
    return found;
}

void NamedImage::registerImageFolder(const QString &folder)
{
    // One trailing slash goes, so "/art/" and "/art" are the same entry; the size test keeps "/"
    // from becoming empty.
    const QString cleaned = folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1) : folder;
    if (cleaned.isEmpty())
        return;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (cleaned == programImageFolder() || r.frameworkFolders.contains(cleaned))
        return;
    r.frameworkFolders.append(cleaned);
    // A name remembered as missing may exist in the new folder.
    r.cache.clear();
}

void NamedImage::unregisterImageFolder(const QString &folder)
{
    const QString cleaned = folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1) : folder;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.frameworkFolders.removeAll(cleaned) > 0)
        r.cache.clear();
}

QStringList NamedImage::imageFolders()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return QStringList{programImageFolder()} + r.frameworkFolders;
}

void NamedImage::clearCache()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.cache.clear();
}
