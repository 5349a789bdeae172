/*
 * Turns stored kit and graphic names into paths below the library's "Kits" folder and reads
 * pictures from there. Kit and picture paths are built by inside, one checked name at a time; a
 * null path from one step makes the next one null too, so the steps can be chained. Building a
 * path does not require the file to exist, and readPictureData tests its path afresh before
 * reading.
 */
#include "KVKitPaths.h"

#include "KVLibraryPath.h"
#include "PathUtilities.h"
#include "TessakitFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace KVKitPaths {

namespace {

QString inside(const QString &folder, const QString &name)
{
    if (folder.isNull() || !isPlainName(name))
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    // Tests only the component just added; the kit and its subfolder were tested by the calls that
    // added them.
    if (QFileInfo(path).isSymLink())
        return QString();
    return path;
}

QString inKit(const QString &kitFilename, const QString &subfolder, const QString &name)
{
    const QString kit = kitFolder(kitFilename);
    if (kit.isNull())
        return QString();
    const QString folder = inside(kit, subfolder);
    return inside(folder, name);
}

}  // namespace

QString kitsFolder()
{
    return KVLibraryPath() + QStringLiteral("/Kits");
}

bool isPlainName(const QString &name)
{
    // A name that storedNameComponent would change is refused, not repaired. The backslash is
    // refused as well, being an ordinary character on Unix but a separator on Windows.
    return !name.isEmpty() && storedNameComponent(name) == name && !name.contains(QLatin1Char('\\'));
}

QString kitFolder(const QString &kitFilename)
{
    return inside(kitsFolder(), kitFilename);
}

QString imagePath(const QString &kitFilename, const QString &graphicFilename)
{
    return inKit(kitFilename, TessakitFile::imagesFolderName(), graphicFilename);
}

QString thumbnailPath(const QString &kitFilename, const QString &graphicFilename)
{
    // The stored name is checked before the thumbnail name is derived from it, since the derived
    // name could look plain where the stored one is not.
    if (!isPlainName(graphicFilename))
        return QString();
    return inKit(kitFilename, TessakitFile::thumbnailsFolderName(), TessakitFile::thumbnailFileName(graphicFilename));
}

QString detailedThumbnailPath(const QString &kitFilename, const QString &graphicFilename)
{
    if (!isPlainName(graphicFilename))
        return QString();
    return inKit(kitFilename, TessakitFile::detailedThumbnailsFolderName(),
                 TessakitFile::detailedThumbnailFileName(graphicFilename));
}

QStringList kitPreviewPaths(const QString &kitFilename)
{
    const QString kit = kitFolder(kitFilename);
    if (kit.isNull())
        return {};
    // Either entry can be null on its own, when that file is a symbolic link.
    return {inside(kit, QStringLiteral("Kit_Preview.jpg")), inside(kit, QStringLiteral("Kit_Preview.png"))};
}

QString artistPicturePath(const QString &kitFilename)
{
    return inside(kitFolder(kitFilename), QStringLiteral("Artist.jpg"));
}

bool isLibraryFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // isFile() follows links, so a link at the end of the path has to be ruled out separately.
    return !info.isSymLink() && info.isFile() && isPathInside(path, kitsFolder());
}

QByteArray readPictureData(const QString &path, qint64 maxBytes)
{
    if (!isLibraryFile(path))
        return QByteArray();
    QFile file(path);
    // A file over the bound is refused whole, not cut off: one byte too many gives an empty
    // answer.
    if (file.size() > maxBytes || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // As much as the file holds: read(maxBytes) would first allocate the whole bound for each picture.
    return file.read(std::min(maxBytes, file.size()));
}

}  // namespace KVKitPaths
