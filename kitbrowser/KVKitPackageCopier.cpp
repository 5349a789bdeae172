/*
 * Copies a list of files from a kit folder into a newly made folder, and takes that folder away
 * again when a file fails. The list form of copy does the work: it makes the folders, checks each
 * relative name first as text and then as a path, and hands the file to copyFile. copyFile opens
 * the source through SourceFile, checks the open descriptor and copies block by block, adding to a
 * byte total shared by the whole kit. Reasons for a failure travel up as texts, an empty one
 * meaning success.
 */
#include "KVKitPackageCopier.h"

#include "PathUtilities.h"
#include "TessakitFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open source file, closed when the scope ends.
class SourceFile
{
public:
    // O_NONBLOCK: a pipe put where a picture was must not hold the import until a writer comes; the
    // file's type is checked once it is open.
    explicit SourceFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~SourceFile()
    {
        // A failed open leaves -1 here, and then there is nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two owners of one descriptor would close it twice, and the second close could hit a file
    // opened in between.
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Copies one checked file; answers the reason it could not, or an empty text.
QString copyFile(const QString &source, const QString &target, const KVKitPackageCopier::Limits &limits, qint64 *total)
{
    const SourceFile file(source);
    if (file.fd() < 0)
        return QStringLiteral("%1 cannot be read").arg(source);
    // fstat asks about the open descriptor, not the path, so the file checked is the file read
    // even if another is put under its name meanwhile.
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("%1 is not a plain file").arg(source);
    if (status.st_size > limits.maxFileBytes)
        return QStringLiteral("%1 is larger than %2 bytes").arg(source).arg(limits.maxFileBytes);
    // The total holds the files finished so far. With a limit of 100 bytes and 70 copied, a file
    // of 40 is refused here, before its target is made, while one of 30 just fits.
    if (*total + status.st_size > limits.maxTotalBytes)
        return QStringLiteral("the kit is larger than %1 bytes").arg(limits.maxTotalBytes);
    QFile out(target);
    // NewOnly fails when the target exists, so a name listed twice ends the copy instead of
    // overwriting the first file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer.data(), size_t(buffer.size()));
        if (got < 0)
            return QStringLiteral("%1 cannot be read").arg(source);
        if (got == 0)
            break;
        copied += got;
        // The file may grow while it is copied: the limit holds for what is copied, not what was seen.
        if (copied > limits.maxFileBytes || *total + copied > limits.maxTotalBytes)
            return QStringLiteral("%1 grew beyond the size limit while it was copied").arg(source);
        if (out.write(buffer.constData(), got) != got)
            return QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
    }
    // QFile buffers its writes, so a full disk may show only here, while the copy can still be
    // reported as failed.
    if (!out.flush())
        return QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
    *total += copied;
    return QString();
}

}  // namespace

bool KVKitPackageCopier::copy(const TessakitFile &kit, const QString &destination, const Limits &limits, QString *error)
{
    return copy(kit.packagePath(), kit.packageFiles(), destination, limits, error);
}

bool KVKitPackageCopier::copy(const QString &source, const QStringList &files, const QString &destination,
                              const Limits &limits, QString *error)
{
    // made says whether the destination was created by this call. It must be false until mkdir has
    // succeeded, or a failure would delete a folder that was there before.
    auto fail = [&](const QString &reason, bool made) {
        if (made)
            QDir(destination).removeRecursively();
        if (error)
            *error = reason;
        return false;
    };
    if (source.isEmpty())
        return fail(QStringLiteral("no kit was read"), false);
    // exists() follows links and answers false for a dangling one, so a link is asked about
    // separately.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return fail(QStringLiteral("%1 exists already").arg(destination), false);
    // mkdir makes one level only, so the parent folder must be there already; it also fails on a
    // folder that appeared since the check above, which is then left alone.
    if (!QDir().mkdir(destination))
        return fail(QStringLiteral("%1 cannot be made").arg(destination), false);
    const QDir target(destination);
    for (const QString &folder : {TessakitFile::imagesFolderName(), TessakitFile::thumbnailsFolderName(),
                                  TessakitFile::detailedThumbnailsFolderName()})
        if (!target.mkpath(folder))
            return fail(QStringLiteral("%1 cannot be made").arg(target.filePath(folder)), true);
    qint64 total = 0;
    for (const QString &relative : files) {
        // The reader's names are relative paths of plain components; one that is not stays out.
        const QStringList parts = relative.split(QLatin1Char('/'));
        // "Images/a.png" splits into two plain parts, while "Images//a.png" and "Images/" leave an
        // empty part and "../a.png" a "..", so those three are refused. A NUL would cut the name
        // short in the system calls.
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || parts.contains(QStringLiteral(".."))
            || parts.contains(QStringLiteral(".")) || parts.contains(QString()) || relative.contains(QChar(0)))
            return fail(QStringLiteral("%1 is not a name inside the kit").arg(relative), true);
        const QString from = source + QLatin1Char('/') + relative;
        // The check above sees only text. A linked folder within the kit has to be caught here,
        // since O_NOFOLLOW covers just the last component of a path.
        if (!isPathInside(from, source))
            return fail(QStringLiteral("%1 lies outside the kit").arg(relative), true);
        const QString to = target.filePath(relative);
        if (const QString folder = stringByDeletingLastPathComponent(relative); !folder.isEmpty() && !target.mkpath(folder))
            return fail(QStringLiteral("%1 cannot be made").arg(target.filePath(folder)), true);
        if (const QString problem = copyFile(from, to, limits, &total); !problem.isEmpty())
            return fail(problem, true);
    }
    return true;
}
