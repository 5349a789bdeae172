/*
 * Creates files in a private temporary folder and moves files to their destination. createFile()
 * gets the folder, reduces the wanted name to a base and an extension, and leaves the creation to
 * PrivateTemporaryFolder. moveFile() tries a rename and turns to copying only between file
 * systems. Failure shows as an empty path or false.
 */
#include "VLTemporaryFiles.h"

#include "FileNameCleaner.h"
#include "PathUtilities.h"
#include "PrivateTemporaryFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace VLTemporaryFiles {

QString folder(QString *error)
{
    return PrivateTemporaryFolder::folder(QStringLiteral("VLQTKit Files"), error);
}

QString createFile(const QString &name, const QString &fallbackName, QString *error)
{
    const QString in = folder(error);
    if (in.isEmpty())
        return {};
    QString cleaned = FileNameCleaner::cleanedName(lastPathComponent(name));
    if (cleaned.isEmpty())
        cleaned = FileNameCleaner::cleanedName(fallbackName);
    // The fallback may be cleaned away as well, so a fixed name stands last and the base is never
    // empty.
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("Attachment");
    QString base = stringByDeletingPathExtension(cleaned);
    if (base.isEmpty())
        base = cleaned;
    // "film.mov" splits into "film" and "mov". When the base is the whole name, either there was
    // no extension or removing it left nothing; passing one then would repeat part of the name.
    const QString extension = base == cleaned ? QString() : pathExtension(cleaned);
    return PrivateTemporaryFolder::createFile(in, base, extension, error);
}

bool moveFile(const QString &from, const QString &to, bool replace, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(to);
    // exists() follows links, so a link to a missing file counts as absent and has to be asked for
    // separately.
    if (!replace && (target.exists() || target.isSymLink()))
        return fail(QStringLiteral("%1 already exists.").arg(to));
    if (replace && target.isDir())
        return fail(QStringLiteral("%1 is a folder.").arg(to));
    // rename() replaces a file in one step; without replace nothing is there (checked just above).
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // EXDEV is the one failure that copying gets around; others are reported as they are.
    if (errno != EXDEV)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Another file system: copied into a file beside the target, renamed into place when complete.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    QSaveFile copy(to);
    if (!copy.open(QIODevice::WriteOnly))
        return fail(copy.errorString());
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        // A negative count is a read error, and a short write counts as failure too; 0 means the
        // end of the source.
        if (got < 0 || (got > 0 && copy.write(buffer, got) != got)) {
            copy.cancelWriting();
            return fail(QStringLiteral("%1 could not be copied.").arg(from));
        }
        if (got == 0)
            break;
    }
    // Looked at again because a file may have appeared at the target during the copy, and commit()
    // would replace it.
    if (!replace && (QFileInfo(to).exists() || QFileInfo(to).isSymLink())) {
        copy.cancelWriting();
        return fail(QStringLiteral("%1 already exists.").arg(to));
    }
    if (!copy.commit())
        return fail(copy.errorString());
    source.close();
    // The source goes only after the commit has succeeded, so a failed copy loses nothing.
    QFile::remove(from);
    return true;
}

}  // namespace VLTemporaryFiles
