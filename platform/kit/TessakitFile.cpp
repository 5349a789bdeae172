// Reading a kit package: the walk that checks every entry, the manifest, and the images it names.
#include "TessakitFile.h"

#include "PathUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Walks the package without following links, collecting its plain files; any link, special file,
// or excess of entries or depth is the reason the kit is refused.
class PackageWalk
{
public:
    explicit PackageWalk(const QString &root) : m_root(root) {}

    QString walk() { return walkFolder(m_root, QString(), 0); }
    QStringList files() const { return m_files; }

private:
    // Goes depth first and returns the first problem found, or an empty string when the folder and
    // all below it pass. The root has depth 0, so with a limit of 3 the folder a/b/c is still
    // listed and a/b/c/d is refused. After a problem the file list is only partly filled and must
    // not be used.
    QString walkFolder(const QString &folder, const QString &relative, int depth)
    {
        if (depth > TessakitFile::maxPackageDepth)
            return QStringLiteral("%1 lies more than %2 folders deep").arg(relative).arg(TessakitFile::maxPackageDepth);
        // Hidden and System bring in dot files, broken links, sockets and the like, which would
        // otherwise go unnoticed; leaving out the dot entries keeps the recursion from circling.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // The count is a member, so the limit covers the whole package, folders included, and
            // not each folder by itself.
            if (++m_count > TessakitFile::maxPackageEntries)
                return QStringLiteral("the package holds more than %1 entries").arg(TessakitFile::maxPackageEntries);
            // Names are relative to the root and joined with a slash on every platform, the same
            // form in which readFromPath looks up the manifest and the images.
            const QString name = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
            if (entry.isSymLink())  // checked first: isFile and isDir follow links
                return QStringLiteral("%1 is a symbolic link").arg(name);
            if (entry.isDir()) {
                if (QString problem = walkFolder(entry.filePath(), name, depth + 1); !problem.isEmpty())
                    return problem;
            } else if (entry.isFile()) {
                m_files.append(name);
            } else {
                return QStringLiteral("%1 is not a plain file or folder").arg(name);
            }
        }
        return QString();
    }

    QString m_root;
    QStringList m_files;
    int m_count = 0;
};

}  // namespace

void TessakitFile::clear()
{
    m_info = TessakitInfo();
    m_objects.clear();
    m_packageFiles.clear();
    m_packagePath.clear();
    m_error.clear();
}

// Drops whatever was loaded before and keeps just the reason. The order matters, since clear also
// empties the error; for the same reason the argument must not be a reference to a member that
// clear resets.
bool TessakitFile::fail(const QString &reason)
{
    clear();
    m_error = reason;
    return false;
}

bool TessakitFile::readFromURL(const QUrl &url)
{
    if (!url.isLocalFile())
        return fail(QStringLiteral("%1 is not a kit on this computer").arg(url.toDisplayString()));
    return readFromPath(url.toLocalFile());
}

// Checks the whole package before any member is filled: first the folder, then each entry in it,
// the manifest, and the image of each object. A failure at any step leaves the object empty apart
// from the error, even if an earlier kit had been read.
bool TessakitFile::readFromPath(const QString &path)
{
    clear();
    const QFileInfo package(path);
    if (!package.exists())
        return fail(QStringLiteral("there is no kit at %1").arg(path));
    if (!package.isDir())
        return fail(QStringLiteral("%1 is not a kit package (a kit is a folder)").arg(path));
    // Links in the path to the package are resolved here, so the kit folder itself may be reached
    // through a link although links inside it are refused.
    const QString root = package.canonicalFilePath();
    if (root.isEmpty())
        return fail(QStringLiteral("%1 cannot be read").arg(path));

    PackageWalk walk(root);
    if (const QString problem = walk.walk(); !problem.isEmpty())
        return fail(problem);
    const QStringList files = walk.files();
    // Lookups are by exact text, so a manifest that names Star.png does not match a file star.png,
    // even on a disk that ignores case.
    const QSet<QString> fileSet(files.begin(), files.end());

    // Only plain files are in the set, so a folder with the manifest's name does not count.
    if (!fileSet.contains(manifestFileName()))
        return fail(QStringLiteral("the kit has no %1").arg(manifestFileName()));
    QFile manifest(root + QLatin1Char('/') + manifestFileName());
    if (manifest.size() > maxManifestBytes)
        return fail(QStringLiteral("%1 is larger than %2 bytes").arg(manifestFileName()).arg(maxManifestBytes));
    if (!manifest.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(manifestFileName(), manifest.errorString()));
    const QByteArray data = manifest.read(maxManifestBytes + 1);  // the file may grow while it is read
    // Parsing goes into locals, so a bad manifest or a missing image further down cannot leave
    // half a kit in the members.
    TessakitInfo info;
    QList<TessakitObject> objects;
    QString problem;
    if (!readManifest(data, &info, &objects, &problem))
        return fail(problem);

    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QString image = imagesFolderName() + QLatin1Char('/') + objects[i].filename;
        if (!fileSet.contains(image))
            return fail(QStringLiteral("objects[%1]: the image %2 is missing").arg(i).arg(image));
        // The walk saw no links; this is the one resolver's word that the name stays inside.
        if (resolveStoredNameInFolder(root + QLatin1Char('/') + imagesFolderName(), objects[i].filename).isNull())
            return fail(QStringLiteral("objects[%1]: the image %2 is not a plain file of the kit").arg(i).arg(image));
    }

    m_info = info;
    m_objects = objects;
    m_packageFiles = files;
    // The walk's order is by name within each folder, which differs from the order of whole paths:
    // it yields a/x before a.txt, while sorting puts a.txt first because the dot comes before the
    // slash.
    std::sort(m_packageFiles.begin(), m_packageFiles.end());
    m_packagePath = root;
    return true;
}

// The ending is PNG whatever the image's own type: star.jpg gives star_thumbnail.png. Images that
// differ only in their extension therefore share one name.
QString TessakitFile::thumbnailFileName(const QString &filename)
{
    return stringByDeletingPathExtension(filename) + QStringLiteral("_thumbnail.png");
}

QString TessakitFile::detailedThumbnailFileName(const QString &filename)
{
    return stringByDeletingPathExtension(filename) + QStringLiteral("_detail.png");
}
