/*
 * Makes or accepts a per-user folder in the temporary area and creates empty files in it. folder()
 * tries mkdir first and then inspects whatever stands at the path, whether just made or already
 * there; createFile() tries numbered names until an exclusive open succeeds. Failures answer a
 * null string and, when the caller passed an error pointer, the reason.
 */
#include "PrivateTemporaryFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The folder at path is ours alone: a real folder, owned by us, closed to group and others.
bool isOwnPrivateFolder(const QByteArray &path, QString *error)
{
    // lstat describes a symbolic link itself, where stat would describe its target; a link
    // therefore fails the S_ISDIR test below even when it leads to a proper folder.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return fail(error, reasonOf(errno));
    if (!S_ISDIR(info.st_mode))
        return fail(error, QStringLiteral("%1 is not a folder.").arg(QFile::decodeName(path)));
    if (info.st_uid != ::getuid())
        return fail(error, QStringLiteral("%1 belongs to another user.").arg(QFile::decodeName(path)));
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return fail(error, QStringLiteral("%1 is open to other users.").arg(QFile::decodeName(path)));
    return true;
}

}  // namespace

QString PrivateTemporaryFolder::folder(const QString &name, QString *error)
{
    const QString path = QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name + QLatin1Char('-')
                         + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: the folder is usually left from an earlier call, and the check
    // below decides whether it may be used.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        fail(error, reasonOf(errno));
        return {};
    }
    if (!isOwnPrivateFolder(native, error))
        return {};
    return path;
}

QString PrivateTemporaryFolder::createFile(const QString &folder, const QString &baseName, const QString &extension,
                                           QString *error)
{
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString name = attempt == 1 ? baseName : baseName + QLatin1Char(' ') + QString::number(attempt);
        const QString path = folder + QLatin1Char('/') + name + suffix;
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL with O_CREAT never follows a link and never opens what is already there.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another attempt. Other errors, such as a missing folder or a
        // full disk, would meet the next name too, so they end the search at once.
        if (errno != EEXIST) {
            fail(error, reasonOf(errno));
            return {};
        }
    }
    fail(error, QStringLiteral("No free file name was found in %1.").arg(folder));
    return {};
}
