#include "ASNativeExporter.h"

#include "ASExportSession.h"
#include "PathUtilities.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Copies a folder's tree to an absent destination; answers false (leaving nothing) when any of it
// could not be copied.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (info.isSymLink()) {
            // A link inside a package stays the link it was (relative links keep pointing inside).
            char link[4096];
            const ssize_t length = ::readlink(QFile::encodeName(source).constData(), link, sizeof link - 1);
            if (length < 0 || ::symlink(QByteArray(link, length).constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// Copies a package or folder over the destination: beside it first, then swapped in, so a failed copy
// leaves what stood there.
bool copyReplacing(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (!source.exists() || QDir::cleanPath(source.absoluteFilePath()) == QDir::cleanPath(QFileInfo(to).absoluteFilePath()))
        return false;
    const QString beside = stringByMakingPathUnique(to + QStringLiteral(".copying"));
    bool copied = source.isDir() ? copyTree(from, beside) : QFile::copy(from, beside);
    if (!copied) {
        QDir(beside).removeRecursively();
        QFile::remove(beside);
        return false;
    }
    const QString old = stringByMakingPathUnique(to + QStringLiteral(".old"));
    const bool hadOld = QFileInfo::exists(to) || QFileInfo(to).isSymLink();
    if (hadOld && !QDir().rename(to, old)) {
        QDir(beside).removeRecursively();
        return false;
    }
    if (!QDir().rename(beside, to)) {
        if (hadOld)
            QDir().rename(old, to);
        QDir(beside).removeRecursively();
        return false;
    }
    if (hadOld) {
        if (QFileInfo(old).isDir() && !QFileInfo(old).isSymLink())
            QDir(old).removeRecursively();
        else
            QFile::remove(old);
    }
    return true;
}

}  // namespace

bool ASNativeExporter::writePage(ASExportSession &session, const ExportFormatDictionary &format, bool, QString *)
{
    const QString package = session.selectedPagePackage();
    return !package.isEmpty() && copyReplacing(package, format.filePath);
}

bool ASNativeExporter::writeAlbum(ASExportSession &session, const ExportFormatDictionary &, QString *destination, QString *)
{
    session.setProgressIndeterminate();
    const QString album = session.selectedAlbumFolder();
    return !album.isEmpty() && copyReplacing(album, *destination);
}
