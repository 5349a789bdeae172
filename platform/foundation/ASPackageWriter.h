#pragma once
// Builds one page package folder entry by entry. The folder is new (made by create()), so nothing of
// an earlier package is ever overwritten; the document base swaps it in once it is complete. The first
// failure latches: every later step answers false, and error() names the step that failed.
// Unless keep() is called, the destructor removes the folder again, so a failed or abandoned write
// leaves nothing behind.
// A file's bytes are forced to the disk (fsync) on a thread of their own while the caller goes on to
// make what comes next; the following step waits for them first, so no entry is begun before the one
// before it is on the disk, and finish() waits for the last one.
#include "IoError.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>

class ASPackageWriter
{
public:
    // Asked before every step with its description ("create", "write Contents.zemrad", …); answering
    // false makes that step fail as a full disk would. For tests that interrupt a save at each step.
    using FaultInjector = std::function<bool(const QString &step)>;
    static void setFaultInjectorForTesting(FaultInjector injector);

    explicit ASPackageWriter(const QString &folderPath);
    ~ASPackageWriter();
    ASPackageWriter(const ASPackageWriter &) = delete;
    ASPackageWriter &operator=(const ASPackageWriter &) = delete;

    QString folderPath() const { return m_folderPath; }
    // Makes the folder; fails when anything (a file, a folder, a link) is at the path already.
    bool create();

    // Entry names are relative to the package ("Preview.jpg", "QuickLook/Thumbnail.jpg"); a name with
    // an empty, "." or ".." component is refused. Every entry is created exclusively.
    bool writeFile(const QString &name, const QByteArray &bytes);
    // Copies a regular file (not a link) into the package.
    bool copyFile(const QString &name, const QString &sourcePath);
    bool makeFolder(const QString &name);
    bool makeSymbolicLink(const QString &name, const QString &target);
    bool hasEntry(const QString &name) const { return m_names.contains(name); }

    // "<seconds since 1 January 2001 UTC, %f>.<extension>", made unique against this package and the
    // given folders (the packages whose files may be taken over into it).
    QString uniqueTimeStampName(const QString &extension, const QStringList &avoidFolders = {});

    // Waits until every file written is on the disk; answers ok(). Call it before keep().
    bool finish();
    bool ok() const { return !m_error.isError(); }
    // Latches a failure found outside the writer's own steps; answers false.
    bool fail(const QString &message, const QString &path = QString());
    // The first failure, at the entry or file it concerns; no error while ok().
    const IoError &error() const { return m_error; }
    // The package is complete: the destructor leaves it in place.
    void keep() { m_keep = true; }

    static bool isValidEntryName(const QString &name);

private:
    QString m_folderPath;
    IoError m_error;
    QSet<QString> m_names;      // entries made
    QSet<QString> m_reserved;   // time-stamp names handed out
    bool m_created = false;
    bool m_keep = false;

    // The last file's fsync, running; its name for the message when it fails.
    std::future<bool> m_pendingSync;
    QString m_pendingName;

    bool step(const QString &description);
    QString entryPath(const QString &name) const;
    // Hands the open file to a thread that forces it to the disk and closes it.
    bool syncInBackground(QFile &file, const QString &name);
    bool waitForPendingSync();
};
