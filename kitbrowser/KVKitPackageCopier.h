#pragma once
// Copying a kit package into the library. A kit file comes from outside, so the copy takes only what
// the reader checked (TessakitFile::packageFiles: plain files inside the package) and checks each
// again as it copies it, since the folder can change after it was read: the name must be a relative
// path of plain components, the file must lie inside the package with its links resolved, is opened
// without following a symbolic link and without waiting on a pipe, must still be a plain file, and
// must stay within the size limits, one file and the whole kit. Nothing else of the source folder is
// copied (no links, devices, pipes, sockets, or names the reader did not list).
//
// The destination must not exist; it is made with the package's "Images", "Thumbnails" and
// "Thumbnails_Detailed" folders and the checked files below them. On any failure everything the copy
// made is removed again and the answer is false with the reason; the source is never changed.
#include <QString>
#include <QStringList>

class TessakitFile;

class KVKitPackageCopier
{
public:
    struct Limits {
        qint64 maxFileBytes = qint64(1) << 30;   // 1 GiB for one file
        qint64 maxTotalBytes = qint64(16) << 30; // 16 GiB for the kit
    };

    static bool copy(const TessakitFile &kit, const QString &destination, const Limits &limits, QString *error);
    // The same for the listed files of the package folder source (the reader's packagePath and
    // packageFiles).
    static bool copy(const QString &source, const QStringList &files, const QString &destination, const Limits &limits,
                     QString *error);
};
