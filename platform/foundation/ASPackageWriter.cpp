/*
 * Builds a package folder on disk entry by entry, with the first failure stopping the rest. The
 * create, write, copy, folder and link methods start in step(), which waits for the previous
 * file's sync, looks at the latched error and asks the test hook; they then check the name, make
 * the entry and record it in m_names. File contents end in syncInBackground(), which leaves one
 * running sync in m_pendingSync for the next step or finish() to collect. A caller runs create(),
 * then the entries, then finish(), then keep(); without keep() the destructor deletes what
 * create() made.
 */
#include "ASPackageWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <unistd.h>

namespace {
// One hook shared by every writer in the process. It sits in a function-local static, so it is
// built on first use, and an empty one lets all steps pass.
ASPackageWriter::FaultInjector &faultInjector()
{
    static ASPackageWriter::FaultInjector injector;
    return injector;
}

// Seconds since the platform's reference date, 1 January 2001 00:00 UTC.
double secondsSinceReferenceDate()
{
    // The 11323 days from 1970 to 2001 (31 years with 8 leap days) times 86400 seconds.
    constexpr double unixToReference = 978307200.0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1e6 - unixToReference;
}

bool pathIsTaken(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and answers false for a link whose target is gone, so the link itself
    // has to be asked about too.
    return info.exists() || info.isSymLink();
}

} // namespace

// A file only counts as written once its bytes are on the disk: the package replaces the previous one
// right after, and a crash then must not leave empty files behind in place of the old ones. The wait
// for the disk overlaps what the caller does next (a page's contents are put into words meanwhile).
bool ASPackageWriter::syncInBackground(QFile &file, const QString &name)
{
    // fsync only covers what the system has been given, so QFile's own buffer must be emptied
    // first.
    if (!file.flush())
        return false;
    // The duplicate descriptor keeps the file open after QFile closes its own, so the thread does
    // not depend on the caller's QFile object.
    const int descriptor = ::dup(file.handle());
    file.close();
    if (descriptor < 0 || file.error() != QFileDevice::NoError) {
        // No thread will take over the duplicate on this path, so it is closed here.
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
    m_pendingName = name;
    m_pendingSync = std::async(std::launch::async, [descriptor] {
        const bool synced = ::fsync(descriptor) == 0;
        // close() stands first in the expression so that it runs even when fsync failed; otherwise
        // the descriptor would leak.
        return ::close(descriptor) == 0 && synced;
    });
    return true;
}

bool ASPackageWriter::waitForPendingSync()
{
    // get() empties the future, so a sync is reported once. A later call answers true even after a
    // failure, which is why step() and finish() also ask ok().
    if (!m_pendingSync.valid())
        return true;
    if (!m_pendingSync.get())
        return fail(QStringLiteral("\"%1\" could not be written: the disk did not take its bytes.").arg(m_pendingName),
                    entryPath(m_pendingName));
    return true;
}

bool ASPackageWriter::finish()
{
    // The result can be dropped because a failed sync is latched by fail(), and ok() covers
    // earlier failures as well.
    waitForPendingSync();
    return ok();
}

void ASPackageWriter::setFaultInjectorForTesting(FaultInjector injector)
{
    faultInjector() = std::move(injector);
}

ASPackageWriter::ASPackageWriter(const QString &folderPath) : m_folderPath(folderPath) {}

ASPackageWriter::~ASPackageWriter()
{
    // The future would wait by itself only when the members are destroyed, after the removal
    // below; waiting here lets the thread finish with its file first.
    if (m_pendingSync.valid())
        m_pendingSync.wait();
    // m_created is set only after mkdir succeeded, so something that was at the path before is not
    // removed.
    if (m_created && !m_keep)
        QDir(m_folderPath).removeRecursively();
}

bool ASPackageWriter::isValidEntryName(const QString &name)
{
    // A null character would cut the path short once it reaches the system as a C string.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // "QuickLook/Thumbnail.jpg" gives two good parts, while "a//b" and "a/" give an empty one and
    // are refused.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool ASPackageWriter::fail(const QString &message, const QString &path)
{
    if (ok())
        IoError::fail(&m_error, message, path.isEmpty() ? m_folderPath : path);
    return false;
}

bool ASPackageWriter::step(const QString &description)
{
    // Nothing more is made before the last file is on the disk.
    if (!waitForPendingSync() || !ok())
        return false;
    // The hook is asked after the wait and before the step touches the disk, so a simulated
    // failure leaves the earlier entries whole.
    const FaultInjector &injector = faultInjector();
    if (injector && !injector(description))
        return fail(QStringLiteral("Could not %1 (simulated failure).").arg(description));
    return true;
}

QString ASPackageWriter::entryPath(const QString &name) const
{
    return m_folderPath + QLatin1Char('/') + name;
}

bool ASPackageWriter::create()
{
    if (!step(QStringLiteral("create")))
        return false;
    if (m_created)
        return fail(QStringLiteral("The package folder was already made."));
    if (pathIsTaken(m_folderPath))
        return fail(QStringLiteral("Something is already at \"%1\".").arg(m_folderPath));
    if (!QDir().mkdir(m_folderPath))
        return fail(QStringLiteral("The folder \"%1\" could not be created.").arg(m_folderPath));
    m_created = true;
    return true;
}

bool ASPackageWriter::writeFile(const QString &name, const QByteArray &bytes)
{
    if (!step(QStringLiteral("write ") + name))
        return false;
    // A bad or repeated name latches like a disk error, so the whole package fails and not just
    // this entry.
    if (!m_created || !isValidEntryName(name) || m_names.contains(name))
        return fail(QStringLiteral("\"%1\" cannot be added to the package.").arg(name), entryPath(name));
    QFile file(entryPath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("\"%1\" could not be created: %2").arg(name, file.errorString()), entryPath(name));
    // Recorded as soon as the file exists, before its bytes are written, so the name counts as
    // used even if the write fails.
    m_names.insert(name);
    if (file.write(bytes) != bytes.size() || !syncInBackground(file, name))
        return fail(QStringLiteral("\"%1\" could not be written: %2").arg(name, file.errorString()), entryPath(name));
    return true;
}

bool ASPackageWriter::copyFile(const QString &name, const QString &sourcePath)
{
    if (!step(QStringLiteral("copy ") + name))
        return false;
    if (!m_created || !isValidEntryName(name) || m_names.contains(name))
        return fail(QStringLiteral("\"%1\" cannot be added to the package.").arg(name), entryPath(name));
    const QFileInfo sourceInfo(sourcePath);
    // isFile() looks through a link to its target, so links are ruled out separately.
    if (sourceInfo.isSymLink() || !sourceInfo.isFile())
        return fail(QStringLiteral("\"%1\" is not a file that can be copied.").arg(sourcePath), sourcePath);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("\"%1\" could not be read: %2").arg(sourcePath, source.errorString()), sourcePath);
    QFile target(entryPath(name));
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("\"%1\" could not be created: %2").arg(name, target.errorString()), entryPath(name));
    m_names.insert(name);
    QByteArray buffer;
    for (;;) {
        // Pieces of 1 MiB keep memory use small: a 2.5 MiB source takes two full pieces and a half
        // one, then an empty read ends the loop.
        buffer = source.read(qint64(1) << 20);
        if (buffer.isEmpty())
            break;
        if (target.write(buffer) != buffer.size())
            return fail(QStringLiteral("\"%1\" could not be written: %2").arg(name, target.errorString()), entryPath(name));
    }
    // An empty read means either the end of the source or a read error; only error() tells them
    // apart.
    if (source.error() != QFileDevice::NoError)
        return fail(QStringLiteral("\"%1\" could not be read: %2").arg(sourcePath, source.errorString()), sourcePath);
    if (!syncInBackground(target, name))
        return fail(QStringLiteral("\"%1\" could not be written: %2").arg(name, target.errorString()), entryPath(name));
    return true;
}

bool ASPackageWriter::makeFolder(const QString &name)
{
    if (!step(QStringLiteral("create folder ") + name))
        return false;
    if (!m_created || !isValidEntryName(name) || m_names.contains(name))
        return fail(QStringLiteral("\"%1\" cannot be added to the package.").arg(name), entryPath(name));
    // mkdir makes a single level, so "QuickLook" must be made before "QuickLook/Thumbnail.jpg" is
    // written.
    if (!QDir().mkdir(entryPath(name)))
        return fail(QStringLiteral("The folder \"%1\" could not be created.").arg(name), entryPath(name));
    m_names.insert(name);
    return true;
}

bool ASPackageWriter::makeSymbolicLink(const QString &name, const QString &target)
{
    if (!step(QStringLiteral("link ") + name))
        return false;
    if (!m_created || !isValidEntryName(name) || m_names.contains(name))
        return fail(QStringLiteral("\"%1\" cannot be added to the package.").arg(name), entryPath(name));
    // The link's text is stored as given: a relative target keeps pointing inside the package
    // wherever the package is moved.
    const QByteArray linkPath = QFile::encodeName(entryPath(name));
    if (::symlink(QFile::encodeName(target).constData(), linkPath.constData()) != 0)
        return fail(QStringLiteral("The link \"%1\" could not be created.").arg(name), entryPath(name));
    m_names.insert(name);
    return true;
}

// Does not go through step(), so it neither waits for a sync nor latches an error; an empty result
// is the only sign that no name was found.
QString ASPackageWriter::uniqueTimeStampName(const QString &extension, const QStringList &avoidFolders)
{
    double seconds = secondsSinceReferenceDate();
    // Each try moves on by one microsecond, the last digit of %f: after a taken 750000000.000000
    // comes 750000000.000001. All tries together span a tenth of a second.
    for (int attempt = 0; attempt < 100000; ++attempt, seconds += 0.000001) {
        QString name = QString::asprintf("%f", seconds);
        if (!extension.isEmpty())
            name += QLatin1Char('.') + extension;
        if (m_names.contains(name) || m_reserved.contains(name) || pathIsTaken(entryPath(name)))
            continue;
        bool taken = false;
        // Empty folder strings are skipped, as they would turn the name into a path at the root of
        // the disk.
        for (const QString &folder : avoidFolders)
            if (!folder.isEmpty() && pathIsTaken(folder + QLatin1Char('/') + name)) {
                taken = true;
                break;
            }
        if (!taken) {
            // Handed out once: a name given to a graphic whose file then cannot be read is not given
            // to the next one.
            m_reserved.insert(name);
            return name;
        }
    }
    return QString();
}
